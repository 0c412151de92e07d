#pragma once

#include "Action.h"

class Node;

// Puts the caret between the child blocks of parent, before the block of
// before (null: after the last), at the end of an edit; undoing clears it.
class SelectBetweenBlocksAction : public Action {
public:
	SelectBetweenBlocksAction(Node* parent, Node* before);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Node* GetParent() const { return parent; }
	Node* GetBefore() const { return before; }

private:
	Node* parent;
	Node* before;
};
