#pragma once

#include "foundation/qstring.h"
#include "foundation/TextPosition.h"
#include "foundation/string_slice.h"

#include <string>

// Raised where the parser could not go on: the whole text and the position.
class InvalidXMLException {
public:
	static constexpr unsigned int excerptLength = 30;

	InvalidXMLException(string_slice text, const char* location) : text(text), location(location) {}

	string_slice Text() const { return text; }
	const char* Location() const { return location; }
	// "Invalid XML, somewhere near:\n\n" and at most 30 bytes from the position.
	qstring Message() const;
	// Line and column of the position.
	TextPosition Position() const { return TextPosition::Of(text, location); }
	// The alert text for a file that failed to open: its path, the line and
	// column, and the excerpt of Message().
	std::string ForFile(string_slice path) const;
	// Shows Message() in the error alert.
	void Display() const;

private:
	string_slice text;
	const char* location;
};
