#include "XMLFileWriter.h"

#include "Document.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

XMLFileWriter::XMLFileWriter(Document* document, FILE* file, const TextEncoding& fileEncoding)
	: XMLWriter(document), file(file), fileEncoding(fileEncoding)
{
	writeDoctypes = true;
	if (!fileEncoding.HoldsEverything())
		encoding = &this->fileEncoding;
	buffer.reserve(bufferSize + qstring::capacitySlop, false);
}

XMLFileWriter::~XMLFileWriter()
{
	Flush();
}

void XMLFileWriter::Write()
{
	rewind(file);
	XMLWriter::Write();
	Flush();
}

void XMLFileWriter::Write(string_slice bytes)
{
	// Many small pieces: gather them rather than calling stdio for each.
	if (buffer.length() + (long) bytes.length() > bufferSize) {
		Flush();
		if (bytes.length() > (unsigned int) bufferSize) {
			Put(bytes);
			return;
		}
	}
	buffer += bytes;
}

void XMLFileWriter::Flush()
{
	if (buffer.length() > 0)
		Put(buffer);
	buffer = "";
}

// The pieces written hold whole characters: they are split only at markup.
void XMLFileWriter::Put(string_slice bytes)
{
	if (fileEncoding.GetKind() == TextEncoding::UTF8) {
		fwrite(bytes.begin(), 1, bytes.length(), file);
		return;
	}
	encoded = "";
	fileEncoding.Encode(bytes, encoded);
	fwrite(encoded.data(), 1, encoded.length(), file);
}
