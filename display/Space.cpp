#include "Space.h"

#include "TextDisplayNode.h"
#include "app/Font.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

int Space::Width(Font* font)
{
	return font->SpaceWidth();
}

GlyphDeletion Space::DeleteFrontRange(TextDisplayNode* node)
{
	return {node->OffsetOfGlyph(this), length};
}
