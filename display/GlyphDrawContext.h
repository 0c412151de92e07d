#pragma once

class Font;
class View;

// What a glyph needs to draw itself: the offsets from glyph to view
// coordinates, the view and font, and the vertical span being drawn (view
// coordinates).
struct GlyphDrawContext {
	GlyphDrawContext(int x, int y, View* view, Font* font, int top, int bottom)
		: x(x), y(y), view(view), font(font), top(top), bottom(bottom)
	{
	}

	int x;
	int y;
	View* view;
	Font* font;
	int top;
	int bottom;
};
