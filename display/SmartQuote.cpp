/*
 * Measures the typographic mark that is shown, while deletion and caret offsets cover the one
 * ASCII character in the document.
 */
#include "SmartQuote.h"

#include "TextDisplayNode.h"
#include "actions/BackCharsAction.h"
#include "WordWidths.h"
#include "app/Font.h"

#include <cstdint>

[[maybe_unused]] static constexpr bool useAssertions = true;

int SmartQuote::Width(Font* font)
{
	// Zero means not measured yet; a width beyond 16 bits is returned but not cached, so it is
	// measured on each call.
	if (cachedWidth != 0)
		return cachedWidth;
	int width = WordWidths::Measure(font, DisplayString());
	if (width <= INT16_MAX)
		cachedWidth = (int16_t) width;
	return width;
}

Action* SmartQuote::DeleteFrontAction(TextDisplayNode* node)
{
	return new BackCharsAction(node->GetText(), node->OffsetOfGlyph(this), 1);
}

Selection* SmartQuote::SelectionIntoFront(TextDisplayNode* node)
{
	return node->GetSelectionAtOffset(node->OffsetOfGlyph(this) + NumCharsInText());
}

Selection* SmartQuote::SelectionIntoBack(TextDisplayNode* node)
{
	return node->GetSelectionAtOffset(node->OffsetOfGlyph(this));
}
