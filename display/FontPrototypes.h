#pragma once

#include "foundation/string_slice.h"

class Font;

// Fonts made once per family, size and style and copied after that:
// making one asks the window system to resolve it and measures a space,
// and every element of a document asks for its font. One table a thread.
class FontPrototypes {
public:
	// A new font the caller owns.
	static Font* Make(string_slice family, int size, int style);
};
