#pragma once

#include "CompositeNode.h"
#include "StoredNamedNodeMap.h"

class Attr;

class Element : public CompositeNode {
public:
	explicit Element(String tagName) : tagName(tagName) {}
	~Element() override;

	String NodeName() const override { return tagName; }
	unsigned short NodeType() const override { return NodeType::Element; }
	NamedNodeMap* Attributes() const override;
	Node* CloneNode(bool deep) const override;

	String TagName() const { return tagName; }
	// Empty when there is no such attribute.
	String GetAttribute(String name) const;
	void SetAttribute(String name, String value);
	Attr* GetAttributeNode(String name) const;
	// The caller owns the attribute that was replaced (or gets null).
	Attr* SetAttributeNode(Attr* attr);
	Attr* RemoveAttributeNode(Attr* attr);

private:
	String tagName;
	// Owned; emptied first when the element dies, before its children go.
	mutable StoredNamedNodeMap attributes;
};
