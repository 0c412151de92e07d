#pragma once

#include <string>
#include <vector>

// The documents that the random-edit tests and the editor fuzzer edit, as
// people write them.
class EditedDocuments {
public:
	// Headings, paragraphs with emphasis, links and code, lists, a
	// quotation, preformatted text, references and characters of more
	// than one byte.
	static const char* const article;
	// Lists in lists, inline elements in inline elements, headings of two
	// levels, an empty paragraph and preformatted text with a tab.
	static const char* const nested;
	// A comment, a processing instruction and a CDATA section in the page.
	static const char* const marked;
	// A reply as the mail window shows it: headers, a quotation with its
	// attribution, a signature.
	static const char* const reply;
	// No stylesheet is named after its root: the default one shows it.
	static const char* const plain;

	// A shipped file (e.g. "Prototype Documents/XHTML Document") read from
	// the data folder, which ends with a slash; empty when it cannot be read.
	static std::string Shipped(const std::string& dataFolder, const std::string& name);
	// All of the above, then the shipped prototypes of new documents.
	static std::vector<std::string> All(const std::string& dataFolder);
};
