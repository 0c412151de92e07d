#pragma once

#include "CompositeNode.h"
#include "NodeNames.h"

// An attribute; its value is held as Text and EntityReference children.
class Attr : public CompositeNode {
public:
	explicit Attr(String name) : name(NodeNames::Intern(name)) {}
	// For a name already looked up (the parser's way).
	explicit Attr(const string_slice* internedName) : name(internedName) {}

	String NodeName() const override { return *name; }
	String NodeValue() const override { return Value(); }
	unsigned short NodeType() const override { return NodeType::Attr; }
	Node* InsertBefore(Node* newChild, Node* refChild) override;
	Node* ReplaceChild(Node* newChild, Node* oldChild) override;
	Node* AppendChild(Node* newChild) override;
	Node* CloneNode(bool deep) const override;

	String Name() const { return *name; }
	bool Specified() const { return true; }
	String Value() const;

private:
	static void CheckChild(Node* child);

	const string_slice* name;
};
