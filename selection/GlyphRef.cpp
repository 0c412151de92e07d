/*
 * Works out a glyph's place in its text and finds where two text nodes meet in the display tree.
 */
#include "GlyphRef.h"

#include "display/Glyph.h"
#include "display/TextDisplayNode.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

int GlyphRef::StartOffset() const
{
	return textNode->OffsetOfGlyph(glyph);
}

int GlyphRef::EndOffset() const
{
	return StartOffset() + glyph->NumCharsInText();
}

static int Depth(DisplayNode* node)
{
	int depth = 0;
	for (; node; node = node->Parent())
		++depth;
	return depth;
}

DisplayNode* GlyphRef::CommonAncestorWith(const GlyphRef& other) const
{
	DisplayNode* a = textNode;
	DisplayNode* b = other.textNode;
	if (a == b)
		return a;
	int depthA = Depth(a);
	int depthB = Depth(b);
	for (; depthA > depthB; --depthA)
		a = a->Parent();
	for (; depthB > depthA; --depthB)
		b = b->Parent();
	// At equal depth both climb in step; in separate trees they become null together, which ends
	// the loop.
	while (a != b) {
		a = a->Parent();
		b = b->Parent();
	}
	return a;
}
