#include "Tab.h"

#include "TextDisplayNode.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

GlyphDeletion Tab::DeleteFrontRange(TextDisplayNode* node)
{
	return {node->OffsetOfGlyph(this), 1};
}

CaretSpot Tab::CaretIntoFront(TextDisplayNode* node)
{
	return node->CaretAtOffset(node->OffsetOfGlyph(this) + NumCharsInText());
}

CaretSpot Tab::CaretIntoBack(TextDisplayNode* node)
{
	return node->CaretAtOffset(node->OffsetOfGlyph(this));
}
