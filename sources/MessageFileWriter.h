#pragma once

#include "TextFileWriter.h"
#include "foundation/string_slice.h"

#include <cstdio>
#include <memory>

class Document;
class Element;
class Node;

// Writes a message tree ("message" with "head" and "body") as a plain-text
// message: the header lines, an empty line, then the body with paragraphs
// wrapped, quotations prefixed with "> " and emphasis set in underscores.
class MessageFileWriter {
public:
	// Opens the file, emptying it; raises OSException.
	MessageFileWriter(string_slice path, Document* document);
	// Writes into a stream that the caller opened and closes.
	MessageFileWriter(FILE* stream, Document* document);

	void Write();
	void WriteContents(Node* node);

	// A header's text as it goes after the label: every line break becomes a
	// folded continuation (a line break and a blank), and empty lines are
	// left out, so that no text can end the header block or start a header.
	static String FoldedHeaderValue(string_slice value);

private:
	void WriteHeaders(Element* head);
	void WriteBody(Element* body);
	void WriteQuote(Element* quote);

	Document* document;
	std::unique_ptr<TextFileWriter> writer;
};
