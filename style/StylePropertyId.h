#pragma once

#include "foundation/string_slice.h"

// The property names the program asks stylesheets for, each numbered, so
// that caches of looked-up values index a table where they would otherwise
// compare names. Other names have no number and are looked up each time.
class StylePropertyId {
public:
	static constexpr int none = -1;
	static constexpr int count = 26;

	// The number of a known name, or none.
	static int Of(string_slice name);
};
