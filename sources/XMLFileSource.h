#pragma once

#include "DocumentSource.h"
#include "FileStamp.h"
#include "FileText.h"

#include <memory>

class ReplacingFile;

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
	// A new document's first save names a file after its title, with the
	// extension of its type, in the documents folder, never over another
	// file, and tells where it went; without a title it is refused. A file
	// that is read-only now is refused, and one that another program
	// changed since it was read or saved is only written when the user
	// says so. Raises OSException when writing fails, leaving the old file
	// as it was. True when the document was written.
	bool Save() override;
	bool IsNewDocument() override { return path.empty(); }
	bool IsReadOnly() override { return readOnly; }
	String DocumentPath() override { return path; }

	string_slice Path() const { return path; }

private:
	String TitleText() const;
	bool IsXHTML() const;
	bool SaveInPlace();
	bool SaveAsNew(const String& title);
	void Write(ReplacingFile& file);

	String path;
	// The file as it was last read or written, to tell whether another
	// program has changed it since.
	FileStamp stamp;
	bool readOnly = false;
	// Declared before the document, so the tree dies before the bytes it borrows.
	std::unique_ptr<FileText> text;
	std::unique_ptr<Document> document;
};
