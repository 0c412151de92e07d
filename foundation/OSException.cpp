/*
 * Builds the text of a failed call and shows it as an alert.
 */
#include "OSException.h"

#include "Error.h"

#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

qstring OSException::Text() const
{
	qstring text(description);
	// Code 0 carries no reason, so strerror is not asked.
	if (error != 0) {
		text += " (";
		text += strerror(error);
		text += ")";
	}
	return text;
}

void OSException::Display() const
{
	qstring text = Text();
	Error::ShowError(text);
}
