#include "SmartQuote.h"

#include "TextDisplayNode.h"
#include "WordWidths.h"
#include "app/Font.h"

#include <cstdint>

[[maybe_unused]] static constexpr bool useAssertions = true;

int SmartQuote::Width(Font* font)
{
	if (cachedWidth != 0)
		return cachedWidth;
	int width = WordWidths::Measure(font, DisplayString());
	if (width <= INT16_MAX)
		cachedWidth = (int16_t) width;
	return width;
}

GlyphDeletion SmartQuote::DeleteFrontRange(TextDisplayNode* node)
{
	return {node->OffsetOfGlyph(this), 1};
}

CaretSpot SmartQuote::CaretIntoFront(TextDisplayNode* node)
{
	return node->CaretAtOffset(node->OffsetOfGlyph(this) + NumCharsInText());
}

CaretSpot SmartQuote::CaretIntoBack(TextDisplayNode* node)
{
	return node->CaretAtOffset(node->OffsetOfGlyph(this));
}
