/*
 * Keeps node pointers in a vector, in list order. Whether the destructor deletes them is settled
 * at construction: search results borrow their nodes, clones own theirs. The editing methods find
 * their place by pointer and throw when it isn't there.
 */
#include "StoredNodeList.h"

#include "DOMException.h"
#include "Element.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

StoredNodeList::~StoredNodeList()
{
	if (ownsNodes) {
		for (Node* node : nodes)
			delete node;
	}
}

Node* StoredNodeList::Item(unsigned long index) const
{
	return index < nodes.size() ? nodes[index] : nullptr;
}

static bool IsElementNamed(Node* node, const String& tagName)
{
	return node && node->NodeType() == NodeType::Element && static_cast<Element*>(node)->TagName() == tagName;
}

// Looks at the list's own entries only, not at their descendants; with no match the result is an
// empty list, not null.
NodeList* StoredNodeList::GetElementsByTagName(String tagName) const
{
	StoredNodeList* list = new StoredNodeList(false);
	for (Node* node : nodes) {
		if (IsElementNamed(node, tagName))
			list->AppendChild(node);
	}
	return list;
}

Element* StoredNodeList::GetElementByTagName(String tagName) const
{
	for (Node* node : nodes) {
		if (IsElementNamed(node, tagName))
			return static_cast<Element*>(node);
	}
	return nullptr;
}

NodeList* StoredNodeList::Clone() const
{
	StoredNodeList* clone = new StoredNodeList(true);
	for (Node* node : nodes)
		clone->AppendChild(node->CloneNode(true));
	return clone;
}

StoredNodeList::NodesVector::iterator StoredNodeList::Find(Node* node)
{
	return std::find(nodes.begin(), nodes.end(), node);
}

Node* StoredNodeList::AppendChild(Node* node)
{
	nodes.push_back(node);
	return node;
}

Node* StoredNodeList::InsertBefore(Node* newNode, Node* refNode)
{
	// No reference node means the end of the list.
	if (!refNode)
		return AppendChild(newNode);
	auto it = Find(refNode);
	if (it == nodes.end())
		throw DOMException(DOMException::NotFoundErr);
	nodes.insert(it, newNode);
	return newNode;
}

Node* StoredNodeList::ReplaceChild(Node* newNode, Node* oldNode)
{
	// Looked up before anything changes, so a failed call leaves the list as it was.
	auto it = Find(oldNode);
	if (it == nodes.end())
		throw DOMException(DOMException::NotFoundErr);
	*it = newNode;
	return oldNode;
}

Node* StoredNodeList::RemoveChild(Node* node)
{
	auto it = Find(node);
	if (it == nodes.end())
		throw DOMException(DOMException::NotFoundErr);
	// Once erased, the node is no longer deleted with the list; it passes to the caller.
	nodes.erase(it);
	return node;
}
