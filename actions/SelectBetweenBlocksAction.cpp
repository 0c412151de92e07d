/*
 * Do hands the stored parent and before nodes to BlockPlacement, along with the error texts for a
 * missing display node, and Undo only clears the selection. The selection that stood before Do is
 * not recorded here, so Undo doesn't bring it back.
 */
#include "SelectBetweenBlocksAction.h"

#include "BlockPlacement.h"
#include "CaretPlacement.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

SelectBetweenBlocksAction::SelectBetweenBlocksAction(Node* parent, Node* before) : parent(parent), before(before)
{
}

void SelectBetweenBlocksAction::Do(DisplayDirector* director)
{
	BlockPlacement::BetweenBlocks(director, parent, before,
	                              "SelectBetweenBlocksAction: Couldn't get parent display node.",
	                              "SelectBetweenBlocksAction: Couldn't get 'before' display node.");
	Action::Do(director);
}

void SelectBetweenBlocksAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Action::Undo(director);
}
