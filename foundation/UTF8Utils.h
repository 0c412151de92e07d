#pragma once

#include "string_slice.h"

// The few UTF-8 measurements that layout and editing need.
class UTF8Utils {
public:
	static unsigned int BytesForChar(unsigned char leadByte);
	static bool IsFirstByte(char byte) { return ((unsigned char) byte & 0xC0) != 0x80; }
	static unsigned int CharsInString(string_slice str);
	static unsigned int BytesForNChars(string_slice str, unsigned int numChars);
};
