/*
 * Turns DOM nodes into the blocks that show them now, and places a caret between those blocks.
 * Lookups go through the director and accept only a display that belongs to it. BetweenBlocks
 * resolves the parent first, then either puts the caret into leaf content or builds a selection
 * between child blocks.
 */
#include "BlockPlacement.h"

#include "app/DisplayDirector.h"
#include "display/BlockableDisplayNode.h"
#include "display/DisplayNode.h"
#include "display/GeneratedLeafBlock.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"
#include "selection/BetweenBlocksSelection.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

static DisplayNode* ShownDisplay(DisplayDirector* director, Node* node)
{
	if (!director || !node)
		return nullptr;
	DisplayNode* display = director->DisplayNodeFor(node, false);
	return display && display->GetDisplayDirector() == director ? display : nullptr;
}

BlockableDisplayNode* BlockPlacement::BlockOf(DisplayDirector* director, Node* node)
{
	DisplayNode* display = ShownDisplay(director, node);
	if (!display)
		return nullptr;
	// The type is tested as well as the conversion, so a display that could be a block but has
	// another type falls through to the parent test.
	if (display->GetDisplayType() == DisplayType::Block && display->AsBlockableDisplayNode())
		return display->AsBlockableDisplayNode();
	// Inline content between blocks stands in an anonymous block.
	if (auto* generated = dynamic_cast<GeneratedLeafBlock*>(display->Parent()))
		return generated;
	return nullptr;
}

bool BlockPlacement::IsShown(DisplayDirector* director, Element* element)
{
	return ShownDisplay(director, element) != nullptr;
}

void BlockPlacement::BetweenBlocks(DisplayDirector* director, Node* parent, Node* before, const char* noParent,
                                   const char* noBefore)
{
	BlockableDisplayNode* parentBlock = BlockOf(director, parent);
	if (!parentBlock)
		throw InternalException(noParent);
	if (parentBlock->IsLeafBlock()) {
		// No blocks left to stand between: the caret goes where the
		// content starts, or at the end of it.
		DisplayNode* display = ShownDisplay(director, before);
		// If before is not shown, the end of the block's content serves instead; should neither
		// give a caret, the block's own selection is used.
		Selection* caret = display ? display->StartSelection() : parentBlock->EndSelection();
		director->SetSelection(caret ? caret : parentBlock->GetSelection());
		return;
	}
	BlockableDisplayNode* beforeBlock = nullptr;
	if (before) {
		beforeBlock = BlockOf(director, before);
		// The block must be a direct child of parent's block, since the caret stands between its
		// children; one nested deeper or placed elsewhere is refused.
		if (!beforeBlock || beforeBlock->Parent() != static_cast<DisplayNode*>(parentBlock))
			throw InternalException(noBefore);
	}
	director->SetSelection(new BetweenBlocksSelection(parentBlock, beforeBlock));
}
