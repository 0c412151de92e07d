#pragma once

#include "Node.h"

// A reference to an entity the parser does not know; it never has children.
class EntityReference : public Node {
public:
	explicit EntityReference(String name) : name(name) {}

	String NodeName() const override { return name; }
	unsigned short NodeType() const override { return NodeType::EntityReference; }
	Node* InsertBefore(Node* newChild, Node* refChild) override;
	Node* ReplaceChild(Node* newChild, Node* oldChild) override;
	Node* RemoveChild(Node* oldChild) override;
	Node* AppendChild(Node* newChild) override;
	Node* CloneNode(bool deep) const override { return new EntityReference(name); }

private:
	String name;
};
