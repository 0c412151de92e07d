#include "InvalidXMLException.h"

#include "foundation/Error.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

qstring InvalidXMLException::Message() const
{
	qstring message("Invalid XML, somewhere near:\n\n");
	const char* start = location < text.begin() ? text.begin() : location;
	const char* stop = text.end();
	if (start > stop)
		start = stop;
	if ((unsigned long) (stop - start) > excerptLength)
		stop = start + excerptLength;
	message += string_slice(start, stop);
	return message;
}

void InvalidXMLException::Display() const
{
	qstring message = Message();
	Error::ShowError(message);
}
