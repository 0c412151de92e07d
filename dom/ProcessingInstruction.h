/*
 * A leaf node made of two strings, which are set at construction and have no setters; its name is
 * the target and its value the data.
 */
#pragma once

#include "Node.h"

class ProcessingInstruction : public Node {
public:
	ProcessingInstruction(String target, String data) : target(target), data(data) {}

	String NodeName() const override { return target; }
	String NodeValue() const override { return data; }
	unsigned short NodeType() const override { return NodeType::ProcessingInstruction; }
	Node* InsertBefore(Node* newChild, Node* refChild) override;
	Node* ReplaceChild(Node* newChild, Node* oldChild) override;
	Node* RemoveChild(Node* oldChild) override;
	Node* AppendChild(Node* newChild) override;
	/* With no children to copy, deep makes no difference; the caller owns the copy. */
	Node* CloneNode(bool deep) const override { return new ProcessingInstruction(target, data); }

	String Target() const { return target; }
	String Data() const { return data; }

private:
	String target;
	String data;
};
