/*
 * Moves byte offsets over whole UTF-8 characters and screens keys for the carets.
 */
#include "CaretKeys.h"

#include "dom/Text.h"
#include "foundation/UTF8Utils.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

int CaretKeys::CharStartBefore(Text* text, int offset)
{
	String data = text->Data();
	string_slice bytes = data;
	int at = std::min(offset, (int) bytes.length()) - 1;
	// Continuation bytes are skipped: from offset 3 in "aé" (one byte, then two) it tries 2, then
	// 1, and returns 1.
	while (at > 0 && !UTF8Utils::IsFirstByte(bytes[at]))
		--at;
	return std::max(at, 0);
}

int CaretKeys::CharStartAfter(Text* text, int offset)
{
	String data = text->Data();
	string_slice bytes = data;
	int length = (int) bytes.length();
	int at = std::max(offset, 0) + 1;
	while (at < length && !UTF8Utils::IsFirstByte(bytes[at]))
		++at;
	return std::min(at, length);
}

bool CaretKeys::IsTypedText(string_slice key)
{
	if (key.empty())
		return false;
	for (char c : key) {
		// Unsigned, or bytes above 0x7F could compare below 0x20 and non-ASCII text would be
		// refused.
		unsigned char byte = (unsigned char) c;
		if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F)
			return false;
	}
	return true;
}
