#pragma once

#include "Action.h"

#include <vector>

class Node;

// Takes a run of siblings, first to last inclusive, out of their parent;
// undoing puts them back before the node that followed the run. The
// removed nodes are owned by the action while done. It drops the
// selection, which may stand on glyphs the change rebuilds; the actions
// around it set the next one.
class RemoveNodesAction : public Action {
public:
	RemoveNodesAction(Node* first, Node* last);
	~RemoveNodesAction() override;

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	const std::vector<Node*>& RemovedNodes() const { return removedNodes; }
	Node* Parent() const { return parent; }

private:
	std::vector<Node*> removedNodes;
	Node* parent;
	Node* after;
};
