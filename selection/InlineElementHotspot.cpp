/*
 * Outlines an inline element as a hotspot by passing its bounds, hit test and drawing to one
 * GlyphsHilite over the element's selectable glyphs.
 */
#include "InlineElementHotspot.h"

#include "display/ElementDisplayNode.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

InlineElementHotspot::InlineElementHotspot(ElementDisplayNode* elementNode)
	: ElementHotspot(elementNode),
	  hilite(std::make_unique<GlyphsHilite>(elementNode->FirstSelectableGlyph(), elementNode->LastSelectableGlyph(),
                                            hotspotColor))
{
}

Rectangle InlineElementHotspot::Bounds()
{
	return hilite->Bounds();
}

bool InlineElementHotspot::ContainsPoint(BPoint point)
{
	return hilite->ContainsPoint(point);
}

void InlineElementHotspot::Draw(View* view, BPoint origin)
{
	FadeDocument(view, origin);
	// The empty rectangle stands where a selection passes its tag's bounds: a hotspot shows no
	// label.
	hilite->Draw(view, origin, Rectangle());
}
