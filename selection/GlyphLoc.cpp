/*
 * Takes a glyph's place and size once, at construction, so later comparisons need neither the
 * glyph nor its font.
 */
#include "GlyphLoc.h"

#include "app/Font.h"
#include "display/Glyph.h"
#include "display/TextDisplayNode.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

GlyphLoc::GlyphLoc(const GlyphRef& ref)
{
	if (!ref.IsValid())
		throw InternalException("GlyphLoc ctor: invalid GlyphRef.");
	Glyph* glyph = ref.GetGlyph();
	Font* font = ref.GetTextNode()->CurFont();
	if (!font)
		throw InternalException("GlyphLoc ctor: text has no font.");
	x = glyph->GetX();
	y = glyph->GetY();
	width = glyph->Width(font);
	height = font->LineHeight();
}

bool GlyphLoc::operator<(BPoint point) const
{
	if (y > point.y)
		return false;
	// The line's bottom edge still belongs to it: with y 20 and height 10, a point at 30 is
	// compared by x, one at 31 is not.
	if (y + height < point.y)
		return true;
	return x + width < point.x;
}

bool GlyphLoc::operator>(BPoint point) const
{
	if (y > point.y)
		return true;
	if (y + height < point.y)
		return false;
	return x > point.x;
}
