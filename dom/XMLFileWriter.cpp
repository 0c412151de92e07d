#include "XMLFileWriter.h"

#include "Document.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

XMLFileWriter::XMLFileWriter(Document* document, FILE* file)
	: XMLWriter(document), file(file)
{
	writeDoctypes = true;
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
			fwrite(bytes.begin(), 1, bytes.length(), file);
			return;
		}
	}
	buffer += bytes;
}

void XMLFileWriter::Flush()
{
	if (buffer.length() > 0)
		fwrite(buffer.data(), 1, buffer.length(), file);
	buffer = "";
}
