/*
 * Keeps a sorted, doubly linked chain of nodes with unique names. Lookups and insertions both
 * start from LastAtOrBefore, and changes go through Unlink and LinkAfter, which keep the ends and
 * the count right and drop Item's cursor, as positions shift.
 */
#include "StoredNamedNodeMap.h"

#include "Node.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

StoredNamedNodeMap::~StoredNamedNodeMap()
{
	DeleteAll();
}

void StoredNamedNodeMap::DeleteAll()
{
	Node* node = first;
	first = last = cursor = nullptr;
	count = 0;
	while (node) {
		// Read before the node is unspliced and deleted, after which its link is no use.
		Node* next = node->NextSibling();
		node->Unsplice();
		delete node;
		node = next;
	}
}

void StoredNamedNodeMap::AdoptChain(Node* chain)
{
	first = chain;
	for (Node* node = chain; node; node = node->NextSibling()) {
		last = node;
		++count;
	}
	cursor = nullptr;
}

Node* StoredNamedNodeMap::LastAtOrBefore(string_slice name) const
{
	// From the end: names mostly arrive in order, and a lookup of the few
	// attributes an element has is a short walk either way.
	Node* node = last;
	// Strictly less, so an equal name stops the walk: among a, c and e, both "c" and "d" give c.
	while (node && name < string_slice(node->NodeName()))
		node = node->PreviousSibling();
	return node;
}

void StoredNamedNodeMap::Unlink(Node* node)
{
	// The ends move while the node still knows its siblings.
	if (first == node)
		first = node->NextSibling();
	if (last == node)
		last = node->PreviousSibling();
	node->Unsplice();
	--count;
	cursor = nullptr;
}

void StoredNamedNodeMap::LinkAfter(Node* node, Node* previous)
{
	Node* next = previous ? previous->NextSibling() : first;
	node->HalfSpliceAfter(previous);
	node->HalfSpliceBefore(next);
	if (!previous)
		first = node;
	if (!next)
		last = node;
	++count;
	cursor = nullptr;
}

Node* StoredNamedNodeMap::GetNamedItem(String name) const
{
	Node* node = LastAtOrBefore(name);
	return node && node->NodeName() == name ? node : nullptr;
}

Node* StoredNamedNodeMap::SetNamedItem(Node* node)
{
	String name = node->NodeName();
	Node* previous = LastAtOrBefore(name);
	Node* replaced = nullptr;
	// The old node leaves first, so that the new one takes its place and the name stays unique.
	// The caller gets the old node back undeleted.
	if (previous && previous->NodeName() == name) {
		replaced = previous;
		previous = replaced->PreviousSibling();
		Unlink(replaced);
	}
	LinkAfter(node, previous);
	return replaced;
}

Node* StoredNamedNodeMap::RemoveNamedItem(String name)
{
	Node* node = GetNamedItem(name);
	if (node)
		Unlink(node);
	return node;
}

Node* StoredNamedNodeMap::Item(unsigned long index) const
{
	if (index >= count) {
		cursor = nullptr;
		return nullptr;
	}
	// With the cursor at 4, asking for 5 or 3 takes one step, 4 none, and 9 walks nine steps from
	// the first.
	if (cursor && index == cursorIndex + 1)
		cursor = cursor->NextSibling();
	else if (cursor && index + 1 == cursorIndex)
		cursor = cursor->PreviousSibling();
	else if (!cursor || index != cursorIndex) {
		cursor = first;
		for (unsigned long i = 0; i < index; ++i)
			cursor = cursor->NextSibling();
	}
	cursorIndex = (unsigned int) index;
	return cursor;
}

NamedNodeMap* StoredNamedNodeMap::Clone() const
{
	StoredNamedNodeMap* clone = new StoredNamedNodeMap();
	CloneInto(*clone);
	return clone;
}

void StoredNamedNodeMap::CloneInto(StoredNamedNodeMap& other) const
{
	// A clone displaces a node of the same name in the other map, which is deleted here; for a new
	// name this deletes null.
	for (Node* node = first; node; node = node->NextSibling())
		delete other.SetNamedItem(node->CloneNode(true));
}
