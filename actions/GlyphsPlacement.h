#pragma once

#include "selection/GlyphRef.h"

class DisplayDirector;
class Element;
class ElementDisplayNode;
class Text;

// How the range actions find the glyphs and elements they select when
// they run: by DOM text and byte offset, or by element, in the tree the
// director shows now.
class GlyphsPlacement {
public:
	// The glyph at the byte offset of the text; an internal error with the
	// first message when the text is not shown, with the second when no
	// glyph stands there.
	static GlyphRef GlyphAt(DisplayDirector* director, Text* text, unsigned long offset, const char* noDisplay,
	                        const char* noGlyph);
	// The shown display of the element; null when it is not shown.
	static ElementDisplayNode* ElementDisplay(DisplayDirector* director, Element* element);
};
