#pragma once

#include "Action.h"
#include "style/StructureRules.h"

class Element;
class Node;

// Merges a block into the element before it: the block (node, or the
// nearest ancestor of node that has an element before it) gives up its
// children to the deepest last element of the preceding block, and is
// removed. The emptied block is owned by the action while done. Under a
// stylesheet's rules, elements it does not display are passed over, so no
// text goes where it cannot be seen, and an element that occurs once (a
// page's body) is never the one merged away.
class MergeElementsAction : public Action {
public:
	explicit MergeElementsAction(Node* node, StructureRules rules = StructureRules(nullptr));
	~MergeElementsAction() override;

	// Whether there is something to merge; an invalid action does nothing.
	bool IsValid() const { return target != nullptr; }

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Node* NodeToMerge() const { return toMerge; }
	Element* Target() const { return target; }

private:
	Node* toMerge = nullptr;
	Element* target = nullptr;
	Node* oldParent = nullptr;
	Node* oldNextSibling = nullptr;
	Node* firstMoved = nullptr;
};
