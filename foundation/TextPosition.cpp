/*
 * Finds a line and column by scanning the text from its start.
 */
#include "TextPosition.h"

#include "UTF8Utils.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

TextPosition TextPosition::Of(string_slice text, const char* location)
{
	if (location < text.begin())
		location = text.begin();
	if (location > text.end())
		location = text.end();
	TextPosition position;
	const char* lineStart = text.begin();
	for (const char* p = text.begin(); p < location; ++p) {
		if (*p == '\n') {
			++position.line;
			lineStart = p + 1;
		}
	}
	position.column = 1 + (int) UTF8Utils::CharsInString(string_slice(lineStart, location));
	return position;
}
