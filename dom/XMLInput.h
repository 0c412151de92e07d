#pragma once

#include "foundation/TextEncoding.h"
#include "foundation/qstring.h"
#include "foundation/string_slice.h"

// The text of an XML file as the parser reads it and the tree borrows it:
// the file's own bytes when they are UTF-8, or else their UTF-8 decoding,
// which this object owns. The encoding comes from a byte order mark
// (UTF-16, UTF-8), from the declaration's first bytes (UTF-16 without the
// mark) or from the encoding the declaration names; saving writes the
// document back in it. Bytes that are no XML text are refused before parsing.
class XMLInput {
public:
	// The bytes must outlive this object. Raises NotXMLException.
	explicit XMLInput(string_slice bytes);
	XMLInput(const XMLInput&) = delete;
	XMLInput& operator=(const XMLInput&) = delete;

	string_slice Text() const { return text; }
	const TextEncoding& Encoding() const { return encoding; }

	// The name given by "encoding" in an XML declaration at the start of the
	// bytes, or an empty slice.
	static string_slice DeclaredEncoding(string_slice bytes);

private:
	void ChooseEncoding(string_slice bytes);
	void Check() const;

	TextEncoding encoding;
	qstring decoded;
	string_slice text;
};
