#pragma once

#include "CompositeNode.h"
#include "NodeNames.h"
#include "StoredNamedNodeMap.h"

#include <cstdint>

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
	bool HasAttributes() const;
	// The attributes in name order, through their sibling links.
	Node* FirstAttribute() const;
	// Empty when there is no such attribute.
	String GetAttribute(String name) const;
	void SetAttribute(String name, String value);
	Attr* GetAttributeNode(String name) const;
	// The caller owns the attribute that was replaced (or gets null).
	Attr* SetAttributeNode(Attr* attr);
	Attr* RemoveAttributeNode(Attr* attr);
	// For an element without attributes: these, already linked in name
	// order with no name twice (the parser's way); it owns them.
	void AdoptAttributes(Attr* first);

private:
	StoredNamedNodeMap& Map() const;
	Node* Chain() const { return attributes & chainBit ? reinterpret_cast<Node*>(attributes & ~chainBit) : nullptr; }
	StoredNamedNodeMap* MapIfMade() const
	{
		return attributes & chainBit ? nullptr : reinterpret_cast<StoredNamedNodeMap*>(attributes);
	}

	static constexpr uintptr_t chainBit = 1;

	const string_slice* tagName;
	// Owned, and emptied first when the element dies, before its children
	// go: none (0); the chain of attributes as the parser leaves them (the
	// first one, with chainBit set); or the map, made when one is first
	// asked for or changed (most elements never have one).
	mutable uintptr_t attributes = 0;
};
