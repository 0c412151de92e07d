/*
 * Builds the messages for a parse failure from the text and the position. Message() makes the
 * heading and the excerpt; Display() shows that as it is, and ForFile() reuses only the excerpt.
 */
#include "InvalidXMLException.h"

#include "foundation/Error.h"
#include "foundation/UTF8Utils.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

constexpr const char invalidXML[] = "Invalid XML, somewhere near:\n\n";

}  // namespace

qstring InvalidXMLException::Message() const
{
	qstring message(invalidXML);
	// A position outside the text is pulled to its nearer end; at the end the excerpt is empty.
	const char* start = location < text.begin() ? text.begin() : location;
	const char* stop = text.end();
	if (start > stop)
		start = stop;
	if ((unsigned long) (stop - start) > excerptLength) {
		// If a three-byte character starts at byte 28, the cut at 30 backs up to 28 and drops it
		// whole.
		stop = start + excerptLength;
		// Cut between characters: the excerpt is shown as UTF-8 text.
		while (stop > start && !UTF8Utils::IsFirstByte(*stop))
			--stop;
	}
	message += string_slice(start, stop);
	return message;
}

std::string InvalidXMLException::ForFile(string_slice path) const
{
	TextPosition at = Position();
	qstring message = Message();
	// Skips the heading that Message() put in front; sizeof counts the closing zero, hence the
	// minus one.
	string_slice excerpt = string_slice(message).substr(sizeof(invalidXML) - 1, ~0u);
	return "\"" + std::string(path.begin(), path.length()) + "\" can't be opened: it isn't well-formed XML at line " +
	       std::to_string(at.line) + ", column " + std::to_string(at.column) + ", somewhere near:\n\n" +
	       std::string(excerpt.begin(), excerpt.length());
}

void InvalidXMLException::Display() const
{
	qstring message = Message();
	Error::ShowError(message);
}
