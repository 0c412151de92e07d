#pragma once

#include "foundation/string_slice.h"

#include <memory>

class Font;

// Fonts made once per family, size and style and shared or copied after
// that: making one asks the window system to resolve it and measures a
// space, and every element and text of a document has a font. A font is
// fixed once made, so the display nodes share theirs. One table a thread.
class FontPrototypes {
public:
	// A new font the caller owns.
	static Font* Make(string_slice family, int size, int style);
	// The one font of the family, size and style, shared.
	static std::shared_ptr<Font> Shared(string_slice family, int size, int style);
};
