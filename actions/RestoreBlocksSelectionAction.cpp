/*
 * Keeps the two end elements of a selected run of blocks and turns them back into blocks when Undo
 * runs. Both elements must have a block by then, so edits that removed them have to be undone
 * first.
 */
#include "RestoreBlocksSelectionAction.h"

#include "BlockPlacement.h"
#include "CaretPlacement.h"
#include "app/DisplayDirector.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"
#include "selection/BlocksSelection.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

RestoreBlocksSelectionAction::RestoreBlocksSelectionAction(Element* first, Element* last) : first(first), last(last)
{
}

void RestoreBlocksSelectionAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Action::Do(director);
}

void RestoreBlocksSelectionAction::Undo(DisplayDirector* director)
{
	BlockableDisplayNode* firstBlock = BlockPlacement::BlockOf(director, first);
	if (!firstBlock)
		throw InternalException("RestoreBlocksSelectionAction::Undo: no display node for the first element.");
	// Both ends are resolved before the selection is set, so a missing one leaves the current
	// selection unchanged.
	BlockableDisplayNode* lastBlock = BlockPlacement::BlockOf(director, last);
	if (!lastBlock)
		throw InternalException("RestoreBlocksSelectionAction::Undo: no display node for the last element.");
	director->SetSelection(new BlocksSelection(firstBlock, lastBlock));
	Action::Undo(director);
}
