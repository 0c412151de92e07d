#pragma once

#include "CompositeNode.h"

// Inserting a fragment splices in its children and leaves it empty.
class DocumentFragment : public CompositeNode {
public:
	DocumentFragment() = default;

	String NodeName() const override { return "#document-fragment"; }
	unsigned short NodeType() const override { return NodeType::DocumentFragment; }
	Node* CloneNode(bool deep) const override;
};
