#pragma once

#include "foundation/string_slice.h"

#include <vector>

// The words of a text that spelling looks at, as byte ranges: runs of
// letters (with apostrophes between letters: "don't"), cut at hyphens,
// slashes and other punctuation. Runs that touch a digit or an underscore
// ("mp3", "foo_bar") are no words, nor is anything in a stretch between
// blanks that holds a URL or an address ("https://…", "www.…", "a@b").
class SpellWords {
public:
	struct Range {
		unsigned start;
		unsigned end;
		bool operator==(const Range& other) const { return start == other.start && end == other.end; }
	};

	static std::vector<Range> Find(string_slice text);
};
