#pragma once

#include "Action.h"

class Node;

// Remembers the caret between the child blocks of parent, before the
// block of before (null: after the last): Do clears the selection, Undo
// puts the caret back.
class RestoreBetweenBlocksSelectionAction : public Action {
public:
	RestoreBetweenBlocksSelectionAction(Node* parent, Node* before);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Node* GetParent() const { return parent; }
	Node* GetBefore() const { return before; }

private:
	Node* parent;
	Node* before;
};
