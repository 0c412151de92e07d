#pragma once

#include "DocumentSource.h"
#include "FileText.h"
#include "dom/XMLInput.h"
#include "dom/XMLRepair.h"

#include <memory>
#include <string>
#include <vector>

// An XML or XHTML file, and the way the program reads its own XML data
// (stylesheets, menus). A document opened as new starts from a file but has
// no path: its first save names the file after the document's title.
class XMLFileSource : public DocumentSource {
public:
	// Raises OSException when the file cannot be read, NotXMLException when
	// it holds no XML text, and lets InvalidXMLException through; its text
	// stays readable until the next failed load on the same thread. The
	// file is read in its own encoding and saved back in it.
	XMLFileSource(string_slice path, bool asNewDocument);
	~XMLFileSource() override;

	Document* GetDocument() override { return document.get(); }
	string_slice GetWindowTitle() override;
	// Shows a refusal when a new document has no title or its title is taken;
	// raises OSException when writing fails, leaving the old file as it was.
	void Save() override;
	bool IsNewDocument() override { return path.empty(); }

	string_slice Path() const { return path; }
	// What the lenient parser changed to read a file that is not
	// well-formed, and the note that tells the user (empty when nothing was).
	const std::vector<XMLRepair>& Repairs() const { return repairs; }
	std::string RepairNote() const;

private:
	String TitleText() const;
	void WriteTo(const String& target, bool firstSave);

	String path;
	// Declared before the document, so the tree dies before the bytes it borrows.
	std::unique_ptr<FileText> text;
	std::unique_ptr<XMLInput> input;
	std::unique_ptr<Document> document;
	std::vector<XMLRepair> repairs;
};
