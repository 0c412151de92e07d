/*
 * Holds a place between blocks as DOM nodes, not displays, and looks the displays up only when
 * Undo runs. Both nodes must be in the document again by then.
 */
#include "RestoreBetweenBlocksSelectionAction.h"

#include "BlockPlacement.h"
#include "CaretPlacement.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

RestoreBetweenBlocksSelectionAction::RestoreBetweenBlocksSelectionAction(Node* parent, Node* before)
	: parent(parent), before(before)
{
}

void RestoreBetweenBlocksSelectionAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Action::Do(director);
}

void RestoreBetweenBlocksSelectionAction::Undo(DisplayDirector* director)
{
	// The two messages tell which of the nodes could not be used.
	BlockPlacement::BetweenBlocks(director, parent, before,
	                              "RestoreBetweenBlocksSelectionAction: parent isn't blockable.",
	                              "RestoreBetweenBlocksSelectionAction: beforeNode isn't blockable.");
	Action::Undo(director);
}
