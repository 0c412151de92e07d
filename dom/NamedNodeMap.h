#pragma once

#include "foundation/String.h"

class Node;

class NamedNodeMap {
public:
	virtual ~NamedNodeMap() = default;
	virtual Node* GetNamedItem(String name) const = 0;
	// Returns the node stored before under that name; the caller owns it.
	virtual Node* SetNamedItem(Node* node) = 0;
	virtual Node* RemoveNamedItem(String name) = 0;
	virtual Node* Item(unsigned long index) const = 0;
	virtual unsigned long Length() const = 0;
	virtual NamedNodeMap* Clone() const = 0;
};
