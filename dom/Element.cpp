#include "Element.h"

#include "Attr.h"
#include "DOMChangeClient.h"
#include "Document.h"
#include "Text.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Element::~Element()
{
	delete attributes;
}

StoredNamedNodeMap& Element::Map() const
{
	if (!attributes)
		attributes = new StoredNamedNodeMap();
	return *attributes;
}

NamedNodeMap* Element::Attributes() const
{
	return &Map();
}

Node* Element::CloneNode(bool deep) const
{
	Element* clone = new Element(tagName);
	if (attributes && attributes->Length())
		attributes->CloneInto(clone->Map());
	if (deep)
		clone->CloneChildrenFrom(this);
	return clone;
}

String Element::GetAttribute(String name) const
{
	Node* attr = attributes ? attributes->GetNamedItem(name) : nullptr;
	return attr ? static_cast<Attr*>(attr)->Value() : String();
}

void Element::SetAttribute(String name, String value)
{
	Attr* attr = Document::CreateAttribute(name);
	attr->AppendChild(Document::CreateTextNode(value));
	delete Map().SetNamedItem(attr);
	if (DOMChangeClient* client = GetChangeClient())
		client->AttributeSet(attr);
}

Attr* Element::GetAttributeNode(String name) const
{
	return attributes ? static_cast<Attr*>(attributes->GetNamedItem(name)) : nullptr;
}

Attr* Element::SetAttributeNode(Attr* attr)
{
	if (DOMChangeClient* client = GetChangeClient())
		client->AttributeSet(attr);
	return static_cast<Attr*>(Map().SetNamedItem(attr));
}

Attr* Element::RemoveAttributeNode(Attr* attr)
{
	return attributes ? static_cast<Attr*>(attributes->RemoveNamedItem(attr->Name())) : nullptr;
}
