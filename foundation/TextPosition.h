#pragma once

#include "string_slice.h"

// A place in a text as a person finds it: line and column, both counted
// from 1, the column in characters.
struct TextPosition {
	int line = 1;
	int column = 1;

	// The position of the byte at location (clamped to the text).
	static TextPosition Of(string_slice text, const char* location);
};
