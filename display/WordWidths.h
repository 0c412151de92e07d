#pragma once

#include "foundation/string_slice.h"

class Font;

// Widths of words, measured once per face and word: a document repeats
// its words over and over, and measuring means shaping. Each thread keeps
// its own table, so windows never wait for each other.
class WordWidths {
public:
	static int Measure(Font* font, string_slice word);
	// Entries kept per face before its table starts afresh.
	static constexpr unsigned long maxEntriesPerFace = 262144;
	// And the bytes of the words kept.
	static constexpr unsigned long maxBytesPerFace = 16ul << 20;
};
