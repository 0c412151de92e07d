/*
 * The width comes from the font on each call, without a cache, and a deletion removes the whole
 * run that the one space stands for.
 */
#include "Space.h"

#include "TextDisplayNode.h"
#include "actions/BackCharsAction.h"
#include "app/Font.h"
#include "selection/BetweenWordsSelection.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

int Space::Width(Font* font)
{
	return font->SpaceWidth();
}

Selection* Space::SelectionIntoFront(TextDisplayNode* node)
{
	return new BetweenWordsSelection(node, this);
}

Action* Space::DeleteFrontAction(TextDisplayNode* node)
{
	return new BackCharsAction(node->GetText(), node->OffsetOfGlyph(this), length);
}
