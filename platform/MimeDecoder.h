#pragma once

#include <string>

// Reads a received MIME message through GMime and gives it back as the plain
// text message the message parser reads: one line for each header, its value
// decoded to UTF-8 and unfolded, an empty line, then the body as UTF-8 text.
// The body is the message's text/plain part (the plain one of an
// alternative), else its HTML as paragraphs of text with the links kept; each
// attachment is named in a paragraph of its own. Plain C++ on the outside.
class MimeDecoder {
public:
	// False when the bytes are no message GMime can read; the caller shows
	// them as they are.
	static bool Decode(const std::string& raw, std::string* text);
	// The bytes of a part in the charset its label names, as UTF-8. A label
	// that doesn't fit the bytes (invalid in it, or plain UTF-8 under a
	// single-byte label) gives way to UTF-8, then to windows-1252.
	static std::string ToUTF8(const std::string& bytes, const std::string& charset);
};
