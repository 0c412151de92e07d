#pragma once

#include "qstring.h"
#include "string_slice.h"

// The few UTF-8 measurements that layout and editing need.
class UTF8Utils {
public:
	static unsigned int BytesForChar(unsigned char leadByte);
	static bool IsFirstByte(char byte) { return ((unsigned char) byte & 0xC0) != 0x80; }
	static unsigned int CharsInString(string_slice str);
	static unsigned int BytesForNChars(string_slice str, unsigned int numChars);
	// Appends the bytes of a character: a Unicode scalar value (no
	// surrogate, nothing beyond U+10FFFF), which the caller has checked.
	static void AppendChar(qstring& out, int codePoint);
};

inline void UTF8Utils::AppendChar(qstring& out, int codePoint)
{
	if (codePoint < 0x80)
		out += (char) codePoint;
	else if (codePoint < 0x800) {
		out += (char) (0xC0 | (codePoint >> 6));
		out += (char) (0x80 | (codePoint & 0x3F));
	}
	else if (codePoint < 0x10000) {
		out += (char) (0xE0 | (codePoint >> 12));
		out += (char) (0x80 | ((codePoint >> 6) & 0x3F));
		out += (char) (0x80 | (codePoint & 0x3F));
	}
	else {
		out += (char) (0xF0 | (codePoint >> 18));
		out += (char) (0x80 | ((codePoint >> 12) & 0x3F));
		out += (char) (0x80 | ((codePoint >> 6) & 0x3F));
		out += (char) (0x80 | (codePoint & 0x3F));
	}
}
