#pragma once

#include "GlyphRef.h"
#include "app/BPoint.h"
#include "app/Rectangle.h"
#include "app/rgb_color.h"

class BlockableDisplayNode;
class Font;
class Shape;
class View;

// The rounded outline around a run of glyphs of one leaf block, from first
// to last inclusive: one box on a single line, two open pieces when the
// run ends on the next line left of where it began, otherwise one shape
// spanning the block's width. Glyph positions are relative to the block;
// everything answered here is in document coordinates.
class GlyphsHilite {
public:
	static constexpr int lineWidth = 3;
	static constexpr int xOutset = 2;
	static constexpr int yOutset = 0;
	// Corners as parts of the first glyph's width and of the font's ascent.
	static constexpr float xCornerLength = 0.4f;
	static constexpr float yCornerLength = 0.5f;
	static constexpr int minCornerRadius = 8;
	static constexpr int tagXInset = 6;
	static constexpr int tagYInset = 10;
	// The thick pen reaches this far past the path.
	static constexpr int lineSpill = 2;

	GlyphsHilite(GlyphRef first, GlyphRef last, rgb_color color);

	// An invalid exclude rectangle clips nothing; a valid one (a tag
	// editor's box) is kept free of the outline.
	void Draw(View* view, BPoint origin, Rectangle exclude);
	Rectangle Bounds();
	bool IsVisible(Rectangle visible);
	bool ContainsPoint(BPoint point);
	// Where a drag arrow toward the point leaves the outline.
	BPoint DragStartPoint(BPoint toward);
	// Only the left edge and the bottom are meant: where a tag sits.
	Rectangle TagSpecRect();

	GlyphRef First() const { return first; }
	GlyphRef Last() const { return last; }

private:
	BlockableDisplayNode* Block();
	BPoint BlockOrigin();
	int BlockWidth();
	Font* FirstFont();
	Font* LastFont();
	bool OnOneLine();
	int LastRight();
	int LastBottom();
	void BuildOutline(Shape& shape);

	GlyphRef first;
	GlyphRef last;
	rgb_color color;
};
