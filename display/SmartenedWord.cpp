/*
 * Builds the shown text once, with a three-byte mark for each one-byte apostrophe. Offsets are
 * converted by counting characters, whose number is the same in both texts.
 */
#include "SmartenedWord.h"

#include "foundation/UTF8Utils.h"
#include "foundation/qstring.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

SmartenedWord::SmartenedWord(string_slice text) : Word(text, false)
{
	qstring shown;
	for (char c : string_slice(text)) {
		if (c == '\'')
			shown += "\xE2\x80\x99";
		else
			shown += c;
	}
	displayText = String(string_slice(shown));
	displayText.detach();
}

int SmartenedWord::DocToDisplayOffset(int offset)
{
	String text = GetText();
	// In "don't", document offset 4 lies after four characters, which take 6 bytes in the shown
	// text.
	unsigned int chars = UTF8Utils::CharsInString(string_slice(text).substr(0, (unsigned int) offset));
	return (int) UTF8Utils::BytesForNChars(displayText, chars);
}

int SmartenedWord::DisplayToDocOffset(int offset)
{
	String text = GetText();
	unsigned int chars = UTF8Utils::CharsInString(string_slice(displayText).substr(0, (unsigned int) offset));
	return (int) UTF8Utils::BytesForNChars(text, chars);
}
