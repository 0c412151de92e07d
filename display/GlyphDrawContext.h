#pragma once

#include <climits>

class Font;
class View;

// What a glyph needs to draw itself: the offsets from glyph to view
// coordinates, the view and font, and the vertical span being drawn (view
// coordinates), and the right edge beyond which nothing shows.
struct GlyphDrawContext {
	GlyphDrawContext(int x, int y, View* view, Font* font, int top, int bottom, int right = INT_MAX)
		: x(x), y(y), view(view), font(font), top(top), bottom(bottom), right(right)
	{
	}

	int x;
	int y;
	View* view;
	Font* font;
	int top;
	int bottom;
	int right;
};
