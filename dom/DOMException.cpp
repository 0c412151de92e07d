/*
 * Turns a code into its text. The table follows the order of the codes from 1, so code 8 reads
 * entry 7, "Not found error".
 */
#include "DOMException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

const char* DOMException::Name() const
{
	static const char* const names[] = {
		"Invalid index or size",   "Text too big for DOMString",
		"Hierarchy request error", "Wrong document error",
		"Invalid character error", "No data allowed",
		"No modification allowed", "Not found error",
		"Not supported error",     "Attribute is in use",
	};
	if (code >= 1 && code <= 10)
		return names[code - 1];
	return "Unknown DOMException";
}
