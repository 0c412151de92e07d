#pragma once

#include "foundation/string_slice.h"

#include <string>

// A received message as the message parser reads it. A MIME message (MIME
// headers, or encoded words in its headers) is decoded by the platform:
// headers in UTF-8, the body that a reader shows as text, attachments named.
// A plain one is read as it stands.
class ReceivedMessage {
public:
	// True with the decoded text; false when the bytes are to be read as
	// they are (no MIME, or MIME that could not be read).
	static bool Decode(string_slice raw, std::string* text);
	// Whether the headers (up to the first empty line) ask for decoding.
	static bool IsMime(string_slice raw);
};
