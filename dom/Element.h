#pragma once

#include "CompositeNode.h"
#include "NodeNames.h"
#include "StoredNamedNodeMap.h"

class Attr;

class Element : public CompositeNode {
public:
	explicit Element(String tagName) : tagName(NodeNames::Intern(tagName)) {}
	// For a name already looked up (the parser's way).
	explicit Element(const string_slice* internedName) : tagName(internedName) {}
	~Element() override;

	String NodeName() const override { return *tagName; }
	unsigned short NodeType() const override { return NodeType::Element; }
	NamedNodeMap* Attributes() const override;
	Node* CloneNode(bool deep) const override;

	String TagName() const { return *tagName; }
	// Without making the map.
	bool HasAttributes() const { return attributes && attributes->Length(); }
	// Empty when there is no such attribute.
	String GetAttribute(String name) const;
	void SetAttribute(String name, String value);
	Attr* GetAttributeNode(String name) const;
	// The caller owns the attribute that was replaced (or gets null).
	Attr* SetAttributeNode(Attr* attr);
	Attr* RemoveAttributeNode(Attr* attr);
	// Makes the attribute map now, from the arena (the parser's way).
	StoredNamedNodeMap& ReserveAttributes(NodeArena& arena)
	{
		if (!attributes)
			attributes = new (arena) StoredNamedNodeMap();
		return *attributes;
	}

private:
	StoredNamedNodeMap& Map() const;

	const string_slice* tagName;
	// Owned; made when first asked for (most elements have no attributes),
	// emptied first when the element dies, before its children go.
	mutable StoredNamedNodeMap* attributes = nullptr;
};
