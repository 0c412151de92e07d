/*
 * Clones a run of siblings once, at construction, then moves those same clones into and out of the
 * parent on do, undo and redo. Later actions that point at the clones therefore still find them
 * after a redo.
 */
#include "CopyNodesAction.h"

#include "CaretPlacement.h"
#include "dom/Node.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

CopyNodesAction::CopyNodesAction(Node* first, Node* last, Node* parent, Node* before) : parent(parent), before(before)
{
	if (useAssertions && (!first || !last || !parent || last->ParentNode() != first->ParentNode()))
		throw InternalException("CopyNodesAction: The nodes are not siblings.");
	try {
		for (Node* node = first;; node = node->NextSibling()) {
			if (!node)
				throw InternalException("CopyNodesAction: The last node does not follow the first.");
			copiedNodes.push_back(node->CloneNode(true));
			if (node == last)
				break;
		}
	}
	catch (...) {
		// A destructor does not run for an object whose constructor threw, so the clones made so
		// far are freed here.
		for (Node* copy : copiedNodes)
			delete copy;
		throw;
	}
}

CopyNodesAction::~CopyNodesAction()
{
	if (!IsDone()) {
		for (Node* copy : copiedNodes)
			delete copy;
	}
}

void CopyNodesAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	// Each copy goes before the same node, so copies A and B end up in that order.
	for (Node* copy : copiedNodes)
		parent->InsertBefore(copy, before);
	Action::Do(director);
}

void CopyNodesAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	for (Node* copy : copiedNodes)
		parent->RemoveChild(copy);
	Action::Undo(director);
}
