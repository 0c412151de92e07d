/*
 * Measures the dash that is shown, but deletes and selects in terms of the two hyphens in the
 * document. Both go in one deletion, and the caret lands before the first or after the second.
 */
#include "SmartMDash.h"

#include "TextDisplayNode.h"
#include "actions/BackCharsAction.h"
#include "WordWidths.h"
#include "app/Font.h"

#include <cstdint>

[[maybe_unused]] static constexpr bool useAssertions = true;

const string_slice SmartMDash::mDash = "\xE2\x80\x94";

int SmartMDash::Width(Font* font)
{
	// Zero means not measured yet. A width too large for 16 bits is not kept and is measured again
	// on each call.
	if (cachedWidth != 0)
		return cachedWidth;
	int width = WordWidths::Measure(font, mDash);
	if (width <= INT16_MAX)
		cachedWidth = (int16_t) width;
	return width;
}

Action* SmartMDash::DeleteFrontAction(TextDisplayNode* node)
{
	return new BackCharsAction(node->GetText(), node->OffsetOfGlyph(this), 2);
}

Selection* SmartMDash::SelectionIntoFront(TextDisplayNode* node)
{
	return node->GetSelectionAtOffset(node->OffsetOfGlyph(this) + NumCharsInText());
}

Selection* SmartMDash::SelectionIntoBack(TextDisplayNode* node)
{
	return node->GetSelectionAtOffset(node->OffsetOfGlyph(this));
}
