#pragma once

#include "XMLWriter.h"
#include "foundation/qstring.h"

#include <cstdio>

// Writes a document to a file the caller has opened ("w+") and closes.
// Write errors show in the stream's error state, for the caller to check.
class XMLFileWriter : public XMLWriter {
public:
	XMLFileWriter(Document* document, FILE* file);
	~XMLFileWriter() override;

	// Rewinds the stream, then writes the whole document.
	void Write() override;
	void Write(string_slice bytes) override;

private:
	static constexpr int bufferSize = 64 * 1024;
	void Flush();

	FILE* file;
	qstring buffer;
};
