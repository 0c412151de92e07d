// Any bytes either parse into a tree or are refused with InvalidXMLException,
// read as they are and as a file's text (decoded, or refused as no XML).
#include "dom/Document.h"
#include "dom/InvalidXMLException.h"
#include "dom/NotXMLException.h"
#include "dom/XMLInput.h"
#include "dom/XMLParser.h"

#include <cstdint>
#include <memory>

namespace {

void ParseChecked(string_slice text)
{
	try {
		XMLParser parser(text);
		std::unique_ptr<Document> document(parser.Parse());
		for (const XMLRepair& repair : parser.Repairs()) {
			if (repair.Location() < text.begin() || repair.Location() > text.end())
				__builtin_trap();
			repair.Description();
		}
	}
	catch (const InvalidXMLException& e) {
		if (e.Location() < text.begin() || e.Location() > text.end())
			__builtin_trap();
		e.Message();
		e.ForFile("file");
	}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	string_slice bytes(reinterpret_cast<const char*>(data), (unsigned int) size);
	ParseChecked(bytes);
	try {
		XMLInput input(bytes);
		ParseChecked(input.Text());
	}
	catch (const NotXMLException& e) {
		e.ForFile("file");
	}
	return 0;
}
