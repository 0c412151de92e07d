#pragma once

#include "DocumentSource.h"
#include "FileText.h"

#include <memory>

// An XML or XHTML file, and the way the program reads its own XML data
// (stylesheets, menus). A document opened as new starts from a file but has
// no path: its first save names the file after the document's title.
class XMLFileSource : public DocumentSource {
public:
	// Raises OSException when the file cannot be read and lets
	// InvalidXMLException through; its text stays readable until the next
	// failed load on the same thread.
	XMLFileSource(string_slice path, bool asNewDocument);
	~XMLFileSource() override;

	Document* GetDocument() override { return document.get(); }
	string_slice GetWindowTitle() override;
	// Shows a refusal when a new document has no title or its title is taken;
	// raises OSException when writing fails, leaving the old file as it was.
	void Save() override;
	bool IsNewDocument() override { return path.empty(); }
	String DocumentPath() override { return path; }

	string_slice Path() const { return path; }

private:
	String TitleText() const;
	void WriteTo(const String& target, bool firstSave);

	String path;
	// Declared before the document, so the tree dies before the bytes it borrows.
	std::unique_ptr<FileText> text;
	std::unique_ptr<Document> document;
};
