#include "SmartMDash.h"

#include "TextDisplayNode.h"
#include "WordWidths.h"
#include "app/Font.h"

#include <cstdint>

[[maybe_unused]] static constexpr bool useAssertions = true;

const string_slice SmartMDash::mDash = "\xE2\x80\x94";

int SmartMDash::Width(Font* font)
{
	if (cachedWidth != 0)
		return cachedWidth;
	int width = WordWidths::Measure(font, mDash);
	if (width <= INT16_MAX)
		cachedWidth = (int16_t) width;
	return width;
}

GlyphDeletion SmartMDash::DeleteFrontRange(TextDisplayNode* node)
{
	return {node->OffsetOfGlyph(this), 2};
}

CaretSpot SmartMDash::CaretIntoFront(TextDisplayNode* node)
{
	return node->CaretAtOffset(node->OffsetOfGlyph(this) + NumCharsInText());
}

CaretSpot SmartMDash::CaretIntoBack(TextDisplayNode* node)
{
	return node->CaretAtOffset(node->OffsetOfGlyph(this));
}
