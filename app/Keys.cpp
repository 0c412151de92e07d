/*
 * Fills one-byte slices for the special keys from a single table when the program's statics are
 * set up. Static objects of other source files may be set up earlier, so their constructors must
 * not rely on these slices.
 */
#include "Keys.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

// The constructor picks these by index, so a change of order here has to be made there as well.
const char Keys::specialKeys[10] = {0x0B, 0x0C, 0x01, 0x04, 0x1E, 0x1F, 0x1C, 0x1D, 0x1B, 0x7F};

string_slice Keys::PageUpKey;
string_slice Keys::PageDownKey;
string_slice Keys::HomeKey;
string_slice Keys::EndKey;
string_slice Keys::UpArrowKey;
string_slice Keys::DownArrowKey;
string_slice Keys::LeftArrowKey;
string_slice Keys::RightArrowKey;
string_slice Keys::EscKey;
string_slice Keys::DelKey;

// Defined after the slices so that it fills them once they exist.
Keys Keys::initializer;

Keys::Keys()
{
	// The table has no terminating zeros, so each slice is given its length of one.
	PageUpKey = string_slice(&specialKeys[0], 1u);
	PageDownKey = string_slice(&specialKeys[1], 1u);
	HomeKey = string_slice(&specialKeys[2], 1u);
	EndKey = string_slice(&specialKeys[3], 1u);
	UpArrowKey = string_slice(&specialKeys[4], 1u);
	DownArrowKey = string_slice(&specialKeys[5], 1u);
	LeftArrowKey = string_slice(&specialKeys[6], 1u);
	RightArrowKey = string_slice(&specialKeys[7], 1u);
	EscKey = string_slice(&specialKeys[8], 1u);
	DelKey = string_slice(&specialKeys[9], 1u);
}
