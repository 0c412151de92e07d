/*
 * Collects a run of siblings once, then moves them one at a time, forwards in both Do and Undo.
 * Inserting each before the same fixed node keeps their order: A then B before C gives A, B, C.
 * That node must therefore stand in the receiving parent whenever either method runs.
 */
#include "MoveNodesAction.h"

#include "CaretPlacement.h"
#include "dom/Node.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

MoveNodesAction::MoveNodesAction(Node* first, Node* last, Node* newParent, Node* before)
	: oldParent(first ? first->ParentNode() : nullptr), oldNext(last ? last->NextSibling() : nullptr),
	  newParent(newParent), before(before)
{
	if (useAssertions && (!first || !last || last->ParentNode() != oldParent))
		throw InternalException("MoveNodesAction: The nodes are not siblings.");
	// Listed up front, since NextSibling no longer leads along the run once a node has moved.
	for (Node* node = first;; node = node->NextSibling()) {
		if (!node)
			throw InternalException("MoveNodesAction: The last node does not follow the first.");
		nodes.push_back(node);
		if (node == last)
			break;
	}
}

void MoveNodesAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	for (Node* node : nodes) {
		if (oldParent)
			oldParent->RemoveChild(node);
		if (newParent)
			newParent->InsertBefore(node, before);
	}
	Action::Do(director);
}

void MoveNodesAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	for (Node* node : nodes) {
		if (newParent)
			newParent->RemoveChild(node);
		if (oldParent)
			oldParent->InsertBefore(node, oldNext);
	}
	Action::Undo(director);
}
