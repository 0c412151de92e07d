/*
 * Stores attributes in one word that is zero, a tagged chain of siblings or a map. Reads work on
 * either form, while Map() turns a chain into a map for good, so changes go through it. A chain is
 * left as it is wherever possible, cloning included, to spare the map.
 */
#include "Element.h"

#include "Attr.h"
#include "DOMChangeClient.h"
#include "Document.h"
#include "Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Element::~Element()
{
	// Chain() and MapIfMade() are never both set, so either the loop or the final delete has work;
	// the sibling is read before Unsplice clears it.
	Node* attr = Chain();
	while (attr) {
		Node* next = attr->NextSibling();
		attr->Unsplice();
		delete attr;
		attr = next;
	}
	delete MapIfMade();
}

StoredNamedNodeMap& Element::Map() const
{
	if (StoredNamedNodeMap* made = MapIfMade())
		return *made;
	StoredNamedNodeMap* map = new StoredNamedNodeMap();
	if (Node* first = Chain())
		map->AdoptChain(first);
	// Overwriting the word also drops the chain bit, since the map now holds those attributes.
	attributes = reinterpret_cast<uintptr_t>(map);
	return *map;
}

bool Element::HasAttributes() const
{
	StoredNamedNodeMap* map = MapIfMade();
	// A map can be empty and has to be asked; a chain has at least one attribute, because
	// AdoptAttributes leaves the word at zero for null.
	return map ? map->Length() > 0 : attributes != 0;
}

Node* Element::FirstAttribute() const
{
	StoredNamedNodeMap* map = MapIfMade();
	return map ? map->First() : Chain();
}

void Element::AdoptAttributes(Attr* first)
{
	// Overwriting the word would lose the attributes it already owns.
	if (attributes)
		throw InternalException("Element::AdoptAttributes: The element has attributes.");
	if (first)
		attributes = reinterpret_cast<uintptr_t>(static_cast<Node*>(first)) | chainBit;
}

NamedNodeMap* Element::Attributes() const
{
	return &Map();
}

Node* Element::CloneNode(bool deep) const
{
	Element* clone = new Element(tagName);
	if (Node* first = Chain()) {
		// Chain to chain: a copy makes no map either.
		Node* last = nullptr;
		Attr* clones = nullptr;
		for (Node* attr = first; attr; attr = attr->NextSibling()) {
			Node* copy = attr->CloneNode(true);
			// Copies are linked in the order of the originals, which keeps the name order that
			// AdoptAttributes relies on.
			copy->HalfSpliceAfter(last);
			if (!last)
				clones = static_cast<Attr*>(copy);
			last = copy;
		}
		clone->AdoptAttributes(clones);
	}
	else if (StoredNamedNodeMap* map = MapIfMade(); map && map->Length())
		map->CloneInto(clone->Map());
	if (deep)
		clone->CloneChildrenFrom(this);
	return clone;
}

String Element::GetAttribute(String name) const
{
	Attr* attr = GetAttributeNode(name);
	return attr ? attr->Value() : String();
}

void Element::SetAttribute(String name, String value)
{
	Attr* attr = Document::CreateAttribute(name);
	attr->AppendChild(Document::CreateTextNode(value));
	// SetNamedItem hands back the attribute that had this name, or null, and nobody else owns it
	// now.
	delete Map().SetNamedItem(attr);
	if (DOMChangeClient* client = GetChangeClient())
		client->AttributeSet(attr);
}

Attr* Element::GetAttributeNode(String name) const
{
	if (StoredNamedNodeMap* map = MapIfMade())
		return static_cast<Attr*>(map->GetNamedItem(name));
	for (Node* attr = Chain(); attr; attr = attr->NextSibling()) {
		if (static_cast<Attr*>(attr)->Name() == name)
			return static_cast<Attr*>(attr);
	}
	return nullptr;
}

Attr* Element::SetAttributeNode(Attr* attr)
{
	if (DOMChangeClient* client = GetChangeClient())
		client->AttributeSet(attr);
	return static_cast<Attr*>(Map().SetNamedItem(attr));
}

Attr* Element::RemoveAttributeNode(Attr* attr)
{
	// Returns early so that Map() does not make a map just to find nothing in it.
	if (!attributes)
		return nullptr;
	// The lookup goes by name, so the attribute passed in serves only as the key.
	return static_cast<Attr*>(Map().RemoveNamedItem(attr->Name()));
}
