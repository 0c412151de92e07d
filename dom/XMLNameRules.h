#pragma once

#include "foundation/string_slice.h"

// Whether a text can be the name of an element in a file that XML readers,
// namespace-aware ones included, will read back: the Name production of
// XML 1.0, with at most one colon, between a prefix and a local name.
class XMLNameRules {
public:
	// Null when the name is fine; otherwise the rule it breaks, as a
	// sentence for the user.
	static const char* ElementNameProblem(string_slice name);

	static bool IsNameStartChar(unsigned long c);
	static bool IsNameChar(unsigned long c);
};
