// What the writer writes, the parser reads back into the same tree.
#include "FuzzTreeCompare.h"
#include "dom/Document.h"
#include "dom/InvalidXMLException.h"
#include "dom/XMLParser.h"
#include "dom/XMLFileWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::unique_ptr<Document> first;
	try {
		first.reset(XMLParser(string_slice(reinterpret_cast<const char*>(data), (unsigned int) size)).Parse());
	}
	catch (const InvalidXMLException&) {
		return 0;
	}
	// Written as a file is written, so that a document type declaration
	// stays where it was and the white space around it reads back the same.
	char* buffer = nullptr;
	size_t length = 0;
	FILE* stream = open_memstream(&buffer, &length);
	XMLFileWriter(first.get(), stream).Write();
	fclose(stream);
	std::unique_ptr<char, decltype(&free)> owned(buffer, &free);
	string_slice written(buffer, (unsigned int) length);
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
	return 0;
}
