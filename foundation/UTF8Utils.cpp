/*
 * Measures UTF-8 text by lead bytes alone, without checking the bytes that follow.
 */
#include "UTF8Utils.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

unsigned int UTF8Utils::BytesForChar(unsigned char leadByte)
{
	switch (leadByte >> 4) {
		case 0xC:
		case 0xD:
			return 2;
		case 0xE:
			return 3;
		case 0xF:
			return 4;
		// ASCII takes one byte; a stray continuation byte also counts as one, so a scan still
		// advances.
		default:
			return 1;
	}
}

unsigned int UTF8Utils::CharsInString(string_slice str)
{
	unsigned int count = 0;
	const char* p = str.begin();
	const char* end = str.end();
	while (p < end) {
		++count;
		unsigned int step = BytesForChar((unsigned char) *p);
		// A last character cut short by the end has already been counted.
		if (step > (unsigned int) (end - p))
			break;
		p += step;
	}
	return count;
}

unsigned int UTF8Utils::BytesForNChars(string_slice str, unsigned int numChars)
{
	unsigned int bytes = 0;
	unsigned int total = str.length();
	const char* p = str.begin();
	while (numChars > 0 && bytes < total) {
		bytes += BytesForChar((unsigned char) p[bytes]);
		--numChars;
	}
	// A sequence cut short by the end must not reach past it.
	return bytes < total ? bytes : total;
}
