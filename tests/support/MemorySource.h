#pragma once

#include "dom/Document.h"
#include "dom/XMLParser.h"
#include "sources/DocumentSource.h"

#include <memory>
#include <string>
#include <utility>

// A document held in memory: parsed from XML text, or a copy of another
// document node for node (empty and neighbouring texts stay as they are,
// which a round trip through XML would join). It counts its saves.
class MemorySource : public DocumentSource {
public:
	explicit MemorySource(const std::string& xml, std::string windowTitle = "memory")
		: title(std::move(windowTitle)), text(xml),
		  document(XMLParser(string_slice(text.data(), (unsigned int) text.size())).Parse())
	{
	}
	explicit MemorySource(Document* original) : document(static_cast<Document*>(original->CloneNode(true))) {}

	Document* GetDocument() override { return document.get(); }
	string_slice GetWindowTitle() override { return string_slice(title.c_str()); }
	bool Save() override
	{
		saves++;
		return true;
	}

	std::string title = "memory";
	int saves = 0;

private:
	// The tree borrows these bytes.
	std::string text;
	std::unique_ptr<Document> document;
};
