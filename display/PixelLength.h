#pragma once

#include "foundation/string_slice.h"

#include <functional>

class Font;

// Reads a style length ("12px", "1.5em", "-0.5in") as whole pixels. The
// unit is the value's last two characters; em and sp ask for the font
// they are relative to only when they are used.
class PixelLength {
public:
	static int Parse(string_slice value, const std::function<Font*()>& relativeFont);
	// The size an em stands for when there is no enclosing font at all.
	static constexpr int rootFontSize = 16;
};
