#pragma once

#include "NodeTypeList.h"

class Element;
class Node;

// Answers whether an element may hold a given run of child kinds. Asked
// only on request (by the tag editor, for instance); editing itself does
// not consult it. Never deleted through this base.
class Validator {
public:
	virtual bool AllowsContents(Element* element, NodeTypeList kinds) = 0;

	// Whether the kinds may go into the parent before the child given (at
	// the end when it is null), among the children it holds already.
	bool CanInsertBefore(Element* parent, NodeTypeList kinds, Node* before);

protected:
	~Validator() = default;
};
