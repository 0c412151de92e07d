#pragma once

#include "DocumentSource.h"
#include "FileStamp.h"
#include "FileText.h"
#include "dom/XMLInput.h"
#include "dom/XMLRepair.h"

#include <memory>
#include <string>
#include <vector>

class ReplacingFile;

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
	bool RecoveryXML(std::string* xml, const std::function<bool()>& stop = nullptr) override;
	// Raises OSException when writing fails; a file that appeared at the
	// path meanwhile is replaced (the file chooser asked about it).
	bool SaveAs(const std::string& path) override;
	// A document recovered from a copy belongs to the file it was a copy
	// of: its saves go there, without asking about the changes on disk
	// that the user chose to recover over.
	void AdoptFile(const std::string& original);
	// A file's own name; a new document's title as a file name.
	std::string SuggestedFileName() override;

	string_slice Path() const { return path; }
	// What the lenient parser changed to read a file that is not
	// well-formed, and the note that tells the user (empty when nothing was).
	const std::vector<XMLRepair>& Repairs() const { return repairs; }
	std::string RepairNote() const;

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
	std::unique_ptr<XMLInput> input;
	std::unique_ptr<Document> document;
	std::vector<XMLRepair> repairs;
};
