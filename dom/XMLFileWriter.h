#pragma once

#include "XMLWriter.h"
#include "foundation/TextEncoding.h"
#include "foundation/qstring.h"

#include <cstdio>

// Writes a document to a file the caller has opened ("w+") and closes, in
// the file's encoding (UTF-8 unless told otherwise).
// Write errors show in the stream's error state, for the caller to check.
class XMLFileWriter : public XMLWriter {
public:
	XMLFileWriter(Document* document, FILE* file, const TextEncoding& fileEncoding = TextEncoding());
	~XMLFileWriter() override;

	// Rewinds the stream, then writes the whole document.
	void Write() override;
	void Write(string_slice bytes) override;

private:
	static constexpr int bufferSize = 64 * 1024;
	void Flush();
	void Put(string_slice bytes);

	FILE* file;
	qstring buffer;
	TextEncoding fileEncoding;
	qstring encoded;
};
