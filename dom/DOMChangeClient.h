#pragma once

#include "foundation/String.h"

class Attr;
class Node;

// Hears every change made through the DOM operations to the one node it is
// registered with. The display node of a DOM node is its change client.
class DOMChangeClient {
public:
	virtual void ChildInsertedBefore(Node* newChild, Node* refChild) {}
	virtual void ChildReplaced(Node* newChild, Node* oldChild) {}
	virtual void ChildRemoved(Node* oldChild) {}
	virtual void NodeDying() {}
	virtual void DataInserted(unsigned long offset, String data) {}
	virtual void DataDeleted(unsigned long offset, unsigned long count) {}
	virtual void DataSet(String data) {}
	virtual void AttributeSet(Attr* attr) {}
	virtual void AttributeRemoved(Attr* attr) {}

protected:
	~DOMChangeClient() = default;
};
