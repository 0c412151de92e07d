/*
 * Records a run of siblings with their parent and the node after them, so that Undo can rebuild
 * the same order. Ownership follows the done state: the destructor deletes the nodes only while
 * they are out of the parent.
 */
#include "RemoveNodesAction.h"

#include "CaretPlacement.h"
#include "dom/Node.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

RemoveNodesAction::RemoveNodesAction(Node* first, Node* last)
	: parent(first ? first->ParentNode() : nullptr), after(last ? last->NextSibling() : nullptr)
{
	if (useAssertions && (!first || !last || !parent || last->ParentNode() != parent))
		throw InternalException("RemoveNodesAction: The nodes are not siblings.");
	for (Node* node = first;; node = node->NextSibling()) {
		// Reached when last stands before first: the walk runs off the end of the siblings.
		if (!node)
			throw InternalException("RemoveNodesAction: The last node does not follow the first.");
		removedNodes.push_back(node);
		if (node == last)
			break;
	}
}

RemoveNodesAction::~RemoveNodesAction()
{
	if (IsDone()) {
		for (Node* node : removedNodes)
			delete node;
	}
}

void RemoveNodesAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	for (Node* node : removedNodes)
		parent->RemoveChild(node);
	Action::Do(director);
}

void RemoveNodesAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	// Each goes before the same node, so A and B return ahead of C as A, B, C.
	for (Node* node : removedNodes)
		parent->InsertBefore(node, after);
	Action::Undo(director);
}
