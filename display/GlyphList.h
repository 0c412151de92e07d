#pragma once

#include <vector>

class Glyph;

// A text node's glyphs in text order; the node owns them.
using GlyphList = std::vector<Glyph*>;
