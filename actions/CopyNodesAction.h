#pragma once

#include "Action.h"

#include <vector>

class Node;

// Inserts deep copies of a run of siblings, first to last inclusive, into
// a parent before a node of it (null: at its end). The copies are made at
// construction and kept across undo and redo; the action owns them while
// not done. It drops the selection, which may stand on glyphs the change
// rebuilds.
class CopyNodesAction : public Action {
public:
	CopyNodesAction(Node* first, Node* last, Node* parent, Node* before);
	~CopyNodesAction() override;

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Node* FirstNode() const { return copiedNodes.front(); }
	Node* LastNode() const { return copiedNodes.back(); }

private:
	std::vector<Node*> copiedNodes;
	Node* parent;
	Node* before;
};
