#pragma once

#include "Action.h"

#include <vector>

class Node;

// Moves a run of siblings, first to last inclusive, into a new parent
// before a node of it (null: at its end); undoing puts them back where they
// stood. A run without a parent (a new node) is only inserted, and undoing
// takes it out again. The nodes are never the action's: whoever made a
// new node owns it while it is out of the document.
class MoveNodesAction : public Action {
public:
	MoveNodesAction(Node* first, Node* last, Node* newParent, Node* before);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

private:
	std::vector<Node*> nodes;
	Node* oldParent;
	Node* oldNext;
	Node* newParent;
	Node* before;
};
