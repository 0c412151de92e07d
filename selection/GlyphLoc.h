#pragma once

#include "GlyphRef.h"
#include "app/BPoint.h"

// Orders a glyph against a point in its leaf block's coordinates: lines
// first (the glyph's line is its y to y + the font's line height), then x
// within the line.
class GlyphLoc {
public:
	explicit GlyphLoc(const GlyphRef& ref);

	// The glyph lies wholly before the point.
	bool operator<(BPoint point) const;
	// The glyph starts after the point.
	bool operator>(BPoint point) const;
	bool operator<=(BPoint point) const { return !(*this > point); }
	bool operator>=(BPoint point) const { return !(*this < point); }

private:
	int x;
	int y;
	int width;
	int height;
};
