/*
 * Turns a space between words into a drop target for dragged glyphs or an inline element. The
 * constructor works out the arrow from the selection to the middle of the space. A later move or
 * copy request gives a GlyphsMover the dragged content together with the space and the glyphs on
 * either side of it.
 */
#include "SpaceDestination.h"

#include "GlyphsMover.h"
#include "GlyphsSelection.h"
#include "InlineElementSelection.h"
#include "app/Font.h"
#include "display/BlockableDisplayNode.h"
#include "display/Space.h"
#include "display/TextDisplayNode.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

static int AscentOf(TextDisplayNode* textNode)
{
	Font* font = textNode->CurFont();
	return font ? font->Ascent() : 0;
}

BPoint SpaceDestination::DropPoint(TextDisplayNode* textNode, Space* space)
{
	BlockableDisplayNode* block = textNode ? textNode->EnclosingLeafBlock() : nullptr;
	// This runs in the constructor's initializer list, so a text outside a leaf block makes the
	// construction itself fail.
	if (!block)
		throw InternalException("SpaceDestination ctor: textNode has no enclosing leaf block.");
	// A space at x 40 with width 6 has its middle at 43; with a LeftSpace() of 20 the arrow points
	// at 63.
	int x = space->GetX() + space->Width(textNode->CurFont()) / 2;
	int y = space->GetY() + AscentOf(textNode);
	return BPoint((float) (block->LeftSpace() + x), (float) (block->Top() + y));
}

SpaceDestination::SpaceDestination(Selection* selection, TextDisplayNode* textNode, Space* space)
	: Destination(selection), textNode(textNode), space(space),
	  arrow(InlineArrow::Toward(selection, DropPoint(textNode, space), AscentOf(textNode)))
{
}

Action* SpaceDestination::MakeMoveAction(bool copy)
{
	GlyphRef before(textNode, textNode->GlyphBefore(space));
	GlyphRef onto(textNode, space);
	GlyphRef after(textNode, textNode->GlyphAfter(space));
	if (auto* range = dynamic_cast<GlyphsSelection*>(selection))
		return GlyphsMover(range->FirstGlyph(), range->LastGlyph(), before, onto, after, copy).MakeAction();
	if (auto* element = dynamic_cast<InlineElementSelection*>(selection))
		return GlyphsMover(element->GetDisplayNode(), before, onto, after, copy).MakeAction();
	throw InternalException("SpaceDestination::MakeMoveAction: Invalid selection type.");
}
