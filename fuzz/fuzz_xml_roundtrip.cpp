// What the writer writes, the parser reads back into the same tree; and a
// file's text, written back in its own encoding, reads back the same too.
#include "FuzzTreeCompare.h"
#include "dom/Document.h"
#include "dom/InvalidXMLException.h"
#include "dom/NotXMLException.h"
#include "dom/XMLFileWriter.h"
#include "dom/XMLInput.h"
#include "dom/XMLParser.h"
#include "foundation/OSException.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void RoundTrip(string_slice text, const TextEncoding& encoding, bool asFile)
{
	std::unique_ptr<Document> first;
	try {
		first.reset(XMLParser(text).Parse());
	}
	catch (const InvalidXMLException&) {
		return;
	}
	// Written as a file is written, so that a document type declaration
	// stays where it was and the white space around it reads back the same.
	char* buffer = nullptr;
	size_t length = 0;
	FILE* stream = open_memstream(&buffer, &length);
	bool held = true;
	try {
		XMLFileWriter(first.get(), stream, encoding).Write();
	}
	catch (const OSException&) {
		held = false;  // markup the encoding cannot hold
	}
	fclose(stream);
	std::unique_ptr<char, decltype(&free)> owned(buffer, &free);
	if (!held)
		return;
	string_slice written(buffer, (unsigned int) length);
	std::unique_ptr<XMLInput> input;
	if (asFile) {
		try {
			input = std::make_unique<XMLInput>(written);
		}
		catch (const NotXMLException& e) {
			fprintf(stderr, "written file refused: %s\n%.*s\n", e.Reason().c_str(), (int) written.length(),
			        written.begin());
			__builtin_trap();
		}
		written = input->Text();
	}
	std::unique_ptr<Document> second;
	try {
		second.reset(XMLParser(written).Parse());
	}
	catch (const InvalidXMLException& e) {
		fprintf(stderr, "written text refused at byte %ld:\n%.*s\n", (long) (e.Location() - written.begin()),
		        (int) written.length(), written.begin());
		__builtin_trap();
	}
	if (!SameTree(first.get(), second.get())) {
		fprintf(stderr, "tree changed by a round trip; written:\n%.*s\n", (int) written.length(), written.begin());
		__builtin_trap();
	}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	string_slice bytes(reinterpret_cast<const char*>(data), (unsigned int) size);
	RoundTrip(bytes, TextEncoding(), false);
	try {
		XMLInput input(bytes);
		RoundTrip(input.Text(), input.Encoding(), true);
	}
	catch (const NotXMLException&) {
	}
	return 0;
}
