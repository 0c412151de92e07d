#pragma once

#include "NodeList.h"

// The children of a node that has none.
class EmptyNodeList : public NodeList {
public:
	Node* Item(unsigned long) const override { return nullptr; }
	unsigned long Length() const override { return 0; }
	NodeList* GetElementsByTagName(String) const override { return new EmptyNodeList(); }
	Element* GetElementByTagName(String) const override { return nullptr; }
	NodeList* Clone() const override { return new EmptyNodeList(); }
	// Raises NoModificationAllowedErr.
	Node* AppendChild(Node* node);
};
