#pragma once

#include <vector>

class Glyph;

// A glyph waiting in line layout, with its width and the ascent of the
// font it was measured in.
struct GlyphInfo {
	Glyph* glyph;
	int width;
	int ascent;
};

using GlyphsList = std::vector<GlyphInfo>;
