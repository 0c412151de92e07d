// Any bytes either parse into a tree or are refused with InvalidXMLException.
#include "dom/Document.h"
#include "dom/InvalidXMLException.h"
#include "dom/XMLParser.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	string_slice text(reinterpret_cast<const char*>(data), (unsigned int) size);
	try {
		std::unique_ptr<Document> document(XMLParser(text).Parse());
	}
	catch (const InvalidXMLException& e) {
		if (e.Location() < text.begin() || e.Location() > text.end())
			__builtin_trap();
		e.Message();
	}
	return 0;
}
