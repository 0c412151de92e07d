#pragma once

#include "foundation/qstring.h"
#include "foundation/string_slice.h"

// Raised where the parser could not go on: the whole text and the position.
class InvalidXMLException {
public:
	static constexpr unsigned int excerptLength = 30;

	InvalidXMLException(string_slice text, const char* location) : text(text), location(location) {}

	string_slice Text() const { return text; }
	const char* Location() const { return location; }
	// "Invalid XML, somewhere near:\n\n" and at most 30 bytes from the position.
	qstring Message() const;
	// Shows Message() in the error alert.
	void Display() const;

private:
	string_slice text;
	const char* location;
};
