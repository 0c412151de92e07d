#pragma once

#include "NodeList.h"

// A live view of a node's children, walked anew on every call.
class ChildrenNodeList : public NodeList {
public:
	explicit ChildrenNodeList(Node* parent) : parent(parent) {}

	Node* Item(unsigned long index) const override;
	unsigned long Length() const override;
	NodeList* GetElementsByTagName(String tagName) const override;
	Element* GetElementByTagName(String tagName) const override;
	// Raises NotSupportedErr: a live view has nothing of its own to copy.
	NodeList* Clone() const override;

private:
	Node* parent;
};
