#pragma once

#include "CompositeNode.h"
#include "NodeNames.h"

// An attribute; its value is held as Text and EntityReference children.
// A value read from a file as one run of bytes is kept in place instead,
// and becomes a Text child when the children are first asked for, so that
// most attributes cost no node for their value.
class Attr : public CompositeNode {
public:
	explicit Attr(String name) : name(NodeNames::Intern(name)) {}
	// For a name already looked up (the parser's way).
	explicit Attr(const string_slice* internedName) : name(internedName) {}

	String NodeName() const override { return *name; }
	String NodeValue() const override { return Value(); }
	unsigned short NodeType() const override { return NodeType::Attr; }
	NodeList* ChildNodes() override;
	Node* FirstChild() const override;
	Node* LastChild() const override;
	Node* InsertBefore(Node* newChild, Node* refChild) override;
	Node* ReplaceChild(Node* newChild, Node* oldChild) override;
	Node* RemoveChild(Node* oldChild) override;
	Node* AppendChild(Node* newChild) override;
	bool HasChildNodes() const override;
	Node* CloneNode(bool deep) const override;

	String Name() const { return *name; }
	bool Specified() const { return true; }
	String Value() const;

	// For an attribute without children: the value is these bytes, which
	// it borrows (not empty).
	void SetValueInPlace(string_slice bytes)
	{
		valueBytes = bytes.begin();
		valueLength = bytes.length();
		valueInPlace = true;
	}
	// The value kept in place, or null when it is held by children.
	bool ValueInPlace(string_slice& bytes) const
	{
		if (valueInPlace)
			bytes = string_slice(valueBytes, valueLength);
		return valueInPlace;
	}

private:
	static void CheckChild(Node* child);
	// The value kept in place becomes the Text child it stands for.
	void MakeValueChild() const;

	const string_slice* name;
	mutable const char* valueBytes = nullptr;
	unsigned int valueLength = 0;
	mutable bool valueInPlace = false;
};
