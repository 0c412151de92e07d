#pragma once

#include "qstring.h"
#include "string_slice.h"

// A character encoding a file can come in, and the conversions between it
// and the UTF-8 that all text is held in. Small tables of our own: UTF-8,
// US-ASCII, ISO-8859-1, ISO-8859-15, windows-1252 and UTF-16 in either
// byte order.
class TextEncoding {
public:
	enum Kind { UTF8, ASCII, Latin1, Latin9, Windows1252, UTF16LE, UTF16BE };

	TextEncoding() = default;
	explicit TextEncoding(Kind kind) : kind(kind) {}

	// The encoding a name (as in an XML declaration: "ISO-8859-1",
	// "latin1", "windows-1252", ...) stands for, in any letter case; false
	// for a name this class does not know.
	static bool FromName(string_slice name, TextEncoding* encoding);

	Kind GetKind() const { return kind; }
	// The encoding's preferred name, e.g. "ISO-8859-1".
	const char* Name() const;
	// True when the bytes are UTF-8 themselves (UTF-8 and US-ASCII): they
	// need no decoding.
	bool ReadsAsUTF8() const { return kind == UTF8 || kind == ASCII; }
	// True when every Unicode character can be written in the encoding.
	bool HoldsEverything() const { return kind == UTF8 || kind == UTF16LE || kind == UTF16BE; }
	bool CanHold(int codePoint) const;

	// Appends the bytes as UTF-8 text. False when they are not text in this
	// encoding (an odd length or an unpaired surrogate of UTF-16); then
	// badOffset is the offset of the first byte that does not decode.
	bool Decode(string_slice bytes, qstring& utf8, unsigned int* badOffset) const;
	// Appends the UTF-8 text in this encoding. A character the encoding
	// cannot hold (see CanHold) becomes "?": callers write such characters
	// in some other way before they get here.
	void Encode(string_slice utf8, qstring& bytes) const;

	// The character at p, moving p past it; a byte that starts no valid
	// UTF-8 sequence is U+FFFD and moves p by one.
	static int NextCodePoint(const char*& p, const char* end);

private:
	int ByteFor(int codePoint) const;  // for the one-byte encodings; -1: none

	Kind kind = UTF8;
};
