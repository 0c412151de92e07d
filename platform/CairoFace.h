#pragma once

#include "app/FontFace.h"

#include <cairo.h>

// A font face that can draw itself with cairo.
class CairoFace : public FontFace {
public:
	// Draws the text with its baseline's left end at (x, y) in device
	// pixels, in the source already set on the context.
	virtual void Draw(cairo_t* cr, string_slice text, double x, double y) const = 0;
};
