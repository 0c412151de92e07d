#include "LineBreak.h"

#include "TextDisplayNode.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

GlyphDeletion LineBreak::DeleteFrontRange(TextDisplayNode* node)
{
	return {node->OffsetOfGlyph(this), length};
}

CaretSpot LineBreak::CaretIntoFront(TextDisplayNode* node)
{
	return CaretSpot::Between(this, node->GlyphAfter(this), false);
}

CaretSpot LineBreak::CaretIntoBack(TextDisplayNode* node)
{
	return CaretSpot::Between(node->GlyphBefore(this), this, true);
}
