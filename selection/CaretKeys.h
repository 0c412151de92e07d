#pragma once

#include "foundation/string_slice.h"

class Text;

// What the carets share in reading keys: stepping over whole UTF-8
// characters, and telling typed text from control keys.
class CaretKeys {
public:
	// The first byte of the character before the offset (0 at the start).
	static int CharStartBefore(Text* text, int offset);
	// The first byte of the character after the one at the offset (the
	// text's length at the end).
	static int CharStartAfter(Text* text, int offset);
	// Whether the key is text to insert. The control keys that reach a
	// caret unused (Home, End, the up and down arrows, Escape, ...) are not:
	// they would put characters into the document that XML cannot hold.
	// Tab and line feed are text (preformatted text takes both).
	static bool IsTypedText(string_slice key);
};
