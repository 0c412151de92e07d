/*
 * Turns a gap between two glyphs into a drop target for the dragged selection. The drop point is
 * worked out once, in the constructor, and the arrow is built from it. The move or copy is put
 * together only when asked for, by giving the dragged content and both neighbours to a
 * GlyphsMover.
 */
#include "BetweenGlyphsDestination.h"

#include "GlyphsMover.h"
#include "GlyphsSelection.h"
#include "InlineElementSelection.h"
#include "app/Font.h"
#include "display/BlockableDisplayNode.h"
#include "display/Glyph.h"
#include "display/TextDisplayNode.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

static int AscentOf(TextDisplayNode* textNode)
{
	Font* font = textNode->CurFont();
	return font ? font->Ascent() : 0;
}

// Glyph positions are relative to the block, so the block's place is added. With a block at left
// 20 and top 100, and a glyph before at x 40, y 16, width 7 and ascent 12, the point is (67, 128).
BPoint BetweenGlyphsDestination::DropPoint(TextDisplayNode* textNode, Glyph* glyphBefore, Glyph* glyphAfter)
{
	BlockableDisplayNode* block = textNode ? textNode->EnclosingLeafBlock() : nullptr;
	if (!block)
		throw InternalException("SpaceDestination ctor: textNode has no enclosing leaf block.");
	if (useAssertions && !glyphBefore && !glyphAfter)
		throw InternalException("BetweenGlyphsDestination ctor: no glyph on either side.");
	int x, y;
	if (glyphBefore) {
		x = glyphBefore->GetX() + glyphBefore->Width(textNode->CurFont());
		y = glyphBefore->GetY();
	}
	else {
		x = glyphAfter->GetX();
		y = glyphAfter->GetY();
	}
	y += AscentOf(textNode);
	return BPoint((float) (block->LeftSpace() + x), (float) (block->Top() + y));
}

BetweenGlyphsDestination::BetweenGlyphsDestination(Selection* selection, TextDisplayNode* textNode, Glyph* glyphBefore,
                                                   Glyph* glyphAfter)
	: Destination(selection), textNode(textNode), glyphBefore(glyphBefore), glyphAfter(glyphAfter),
	  arrow(InlineArrow::Toward(selection, DropPoint(textNode, glyphBefore, glyphAfter), AscentOf(textNode)))
{
}

// Moving and copying differ only in the flag. A dragged selection that is neither glyphs nor an
// inline element throws.
Action* BetweenGlyphsDestination::MakeMoveAction(bool copy)
{
	GlyphRef before(textNode, glyphBefore);
	GlyphRef after(textNode, glyphAfter);
	if (auto* range = dynamic_cast<GlyphsSelection*>(selection))
		return GlyphsMover(range->FirstGlyph(), range->LastGlyph(), before, GlyphRef(), after, copy).MakeAction();
	if (auto* element = dynamic_cast<InlineElementSelection*>(selection))
		return GlyphsMover(element->GetDisplayNode(), before, GlyphRef(), after, copy).MakeAction();
	throw InternalException("BetweenGlyphsDestination::MakeMoveAction: Invalid selection type.");
}
