#pragma once

#include "foundation/String.h"

class Element;
class Node;

class NodeList {
public:
	virtual ~NodeList() = default;
	// Null past the end.
	virtual Node* Item(unsigned long index) const = 0;
	virtual unsigned long Length() const = 0;
	// A new list that the caller deletes; it does not own the elements.
	virtual NodeList* GetElementsByTagName(String tagName) const = 0;
	virtual Element* GetElementByTagName(String tagName) const = 0;
	virtual NodeList* Clone() const = 0;
};
