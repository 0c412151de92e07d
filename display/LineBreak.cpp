/*
 * Deleting a line break takes out its whole length at once, from either side. The caret enters it
 * between the break and its neighbour: the next glyph in front, the previous one at the back.
 */
#include "LineBreak.h"

#include "TextDisplayNode.h"
#include "actions/BackCharsAction.h"
#include "selection/BetweenGlyphsSelection.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Action* LineBreak::DeleteFrontAction(TextDisplayNode* node)
{
	return new BackCharsAction(node->GetText(), node->OffsetOfGlyph(this), length);
}

Selection* LineBreak::SelectionIntoFront(TextDisplayNode* node)
{
	return new BetweenGlyphsSelection(node, this, node->GlyphAfter(this), false);
}

Selection* LineBreak::SelectionIntoBack(TextDisplayNode* node)
{
	return new BetweenGlyphsSelection(node, node->GlyphBefore(this), this, true);
}
