#include "Element.h"

#include "Attr.h"
#include "DOMChangeClient.h"
#include "Document.h"
#include "Text.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Element::~Element()
{
	attributes.DeleteAll();
}

NamedNodeMap* Element::Attributes() const
{
	return &attributes;
}

Node* Element::CloneNode(bool deep) const
{
	Element* clone = new Element(tagName);
	attributes.CloneInto(clone->attributes);
	if (deep)
		clone->CloneChildrenFrom(this);
	return clone;
}

String Element::GetAttribute(String name) const
{
	Node* attr = attributes.GetNamedItem(name);
	return attr ? static_cast<Attr*>(attr)->Value() : String();
}

void Element::SetAttribute(String name, String value)
{
	Attr* attr = Document::CreateAttribute(name);
	attr->AppendChild(Document::CreateTextNode(value));
	delete attributes.SetNamedItem(attr);
	if (DOMChangeClient* client = GetChangeClient())
		client->AttributeSet(attr);
}

Attr* Element::GetAttributeNode(String name) const
{
	return static_cast<Attr*>(attributes.GetNamedItem(name));
}

Attr* Element::SetAttributeNode(Attr* attr)
{
	if (DOMChangeClient* client = GetChangeClient())
		client->AttributeSet(attr);
	return static_cast<Attr*>(attributes.SetNamedItem(attr));
}

Attr* Element::RemoveAttributeNode(Attr* attr)
{
	return static_cast<Attr*>(attributes.RemoveNamedItem(attr->Name()));
}
