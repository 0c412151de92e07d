#include "XMLFileSource.h"

#include "DocumentFileName.h"
#include "ReplacingFile.h"
#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/InvalidXMLException.h"
#include "dom/XMLFileWriter.h"
#include "dom/XMLParser.h"
#include "foundation/Confirmer.h"
#include "foundation/Error.h"
#include "foundation/Note.h"
#include "foundation/OSException.h"
#include "foundation/TextPosition.h"
#include "foundation/qstring.h"
#include "system/System.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// An InvalidXMLException points into the bytes that failed to parse; they
// are kept here so that whoever catches it can still show where.
thread_local std::unique_ptr<FileText> lastFailedText;
thread_local std::unique_ptr<XMLInput> lastFailedInput;

// The note lists this many repairs and counts the rest.
constexpr size_t repairsListed = 3;

String Owned(string_slice text)
{
	String result(text);
	result.detach();
	return result;
}

constexpr const char* noTitleText = "You'll need to give your document a title before you can save it.";
// How far "Title 2", "Title 3", ... go before the title counts as taken.
constexpr int mostNumberedNames = 9999;

bool Exists(const char* path)
{
	struct stat info;
	return lstat(path, &info) == 0;
}

// Read-only as a desktop user sees it: the file's mode grants no one
// writing (this holds for the superuser too, who could write it anyway),
// or this user may not write it (its mode, a read-only file system). A
// file that is not there can be written again.
bool IsReadOnlyFile(const char* path)
{
	struct stat info;
	if (stat(path, &info) != 0)
		return false;
	return (info.st_mode & 0222) == 0 || access(path, W_OK) != 0;
}

std::string Quoted(string_slice text)
{
	return "\u201c" + std::string(text.begin(), text.length()) + "\u201d";
}

}  // namespace

XMLFileSource::XMLFileSource(string_slice givenPath, bool asNewDocument) : path(Owned(givenPath))
{
	// Taken before the bytes are read: a change made while reading them
	// still shows as a change at the next save.
	if (!asNewDocument) {
		stamp = FileStamp::Of(path.c_str());
		readOnly = IsReadOnlyFile(path.c_str());
	}
	text = std::make_unique<FileText>(path.c_str());
	input = std::make_unique<XMLInput>(text->Text());
	try {
		XMLParser parser(input->Text());
		document.reset(parser.Parse());
		repairs = parser.Repairs();
	}
	catch (const InvalidXMLException&) {
		lastFailedInput = std::move(input);
		lastFailedText = std::move(text);
		throw;
	}
	if (asNewDocument)
		path = String();
}

XMLFileSource::~XMLFileSource()
{
	document.reset();
	input.reset();
	text.reset();
}

std::string XMLFileSource::RepairNote() const
{
	if (repairs.empty())
		return std::string();
	std::string note =
		"\"" + std::string(path.data(), path.length()) + "\" isn't well-formed XML; it was repaired to open it:\n\n";
	for (size_t i = 0; i < repairs.size() && i < repairsListed; ++i) {
		TextPosition at = TextPosition::Of(input->Text(), repairs[i].Location());
		note += "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " +
		        repairs[i].Description() + "\n";
	}
	if (repairs.size() > repairsListed)
		note += "(and " + std::to_string(repairs.size() - repairsListed) + " more)\n";
	note += "\nSaving it writes the repaired form.";
	return note;
}

string_slice XMLFileSource::GetWindowTitle()
{
	if (path.empty())
		return "New Document";
	string_slice whole = path;
	for (const char* p = whole.end(); p > whole.begin(); --p) {
		if (p[-1] == '/')
			return string_slice(p, whole.end());
	}
	return "Unknown Document";
}

String XMLFileSource::TitleText() const
{
	Element* root = document ? document->DocumentElement() : nullptr;
	if (!root)
		return String();
	Element* title = root->GetElementByTagName("title");
	if (!title) {
		if (Element* head = root->GetElementByTagName("head"))
			title = head->GetElementByTagName("title");
	}
	return title ? DOMUtils::NodeContents(title) : String();
}

bool XMLFileSource::IsXHTML() const
{
	Element* root = document ? document->DocumentElement() : nullptr;
	return root && root->TagName() == "html";
}

bool XMLFileSource::Save()
{
	if (!path.empty())
		return SaveInPlace();
	String title = TitleText();
	if (title.empty()) {
		Error::ShowError(noTitleText);
		return false;
	}
	return SaveAsNew(title);
}

bool XMLFileSource::SaveInPlace()
{
	std::string name = Quoted(GetWindowTitle());
	// The file may have been made writable, or read-only, since it was read.
	readOnly = IsReadOnlyFile(path.c_str());
	if (readOnly) {
		Error::ShowError((name + " can't be written: the file is read-only. The document stays open with its "
		                         "changes unsaved.")
		                     .c_str());
		return false;
	}
	// A file that is gone is simply written again: nothing of it is lost.
	FileStamp now = FileStamp::Of(path.c_str());
	if (now.Exists() && !(now == stamp)) {
		std::string question = name + " was changed by another program. Save anyway?";
		if (Confirmer::Confirm(question.c_str(), "Cancel", "Save") != 1)
			return false;
	}
	ReplacingFile file(std::string(path.data(), path.length()));
	Write(file);
	file.Commit();
	stamp = file.Written();
	return true;
}

bool XMLFileSource::SaveAsNew(const String& title)
{
	bool xhtml = IsXHTML();
	DocumentFileName name(title, xhtml ? ".xhtml" : ".xml");
	if (!name.IsUsable()) {
		Error::ShowError(noTitleText);
		return false;
	}
	String folder = System::DocumentsDirectory();
	std::string folderPath(folder.data(), folder.length());
	// Never over another file: the next free "Title N" instead, also when
	// another program takes a name between the check and the write.
	for (int number = 1; number <= mostNumberedNames; ++number) {
		std::string target = folderPath + name.Choice(number);
		if (Exists(target.c_str()))
			continue;
		ReplacingFile file(target);
		Write(file);
		if (!file.CommitAsNewFile())
			continue;
		path = Owned(string_slice(target.c_str()));
		stamp = file.Written();
		readOnly = false;
		System::SetFileMimeType(path, xhtml ? "text/xhtml" : "text/xml");
		std::string shownFolder = folderPath.size() > 1 && folderPath.back() == '/'
		                              ? folderPath.substr(0, folderPath.size() - 1)
		                              : folderPath;
		Note::Show(("Saved as " + Quoted(GetWindowTitle()) + " in " + shownFolder + ".").c_str());
		return true;
	}
	Error::ShowError("There's already a document with that title.  You'll have to change the title before saving.");
	return false;
}

void XMLFileSource::Write(ReplacingFile& file)
{
	XMLFileWriter(document.get(), file.Stream(), input->Encoding()).Write();
}

bool XMLFileSource::RecoveryXML(std::string* xml, const std::function<bool()>& stop)
{
	return XMLOf(document.get(), input->Encoding(), xml, stop, input->Text().length());
}

bool XMLFileSource::SaveAs(const std::string& target)
{
	ReplacingFile file(target);
	Write(file);
	file.Commit();
	bool xhtml = IsXHTML();
	path = Owned(string_slice(target.c_str()));
	stamp = file.Written();
	readOnly = IsReadOnlyFile(target.c_str());
	System::SetFileMimeType(path, xhtml ? "text/xhtml" : "text/xml");
	return true;
}

void XMLFileSource::AdoptFile(const std::string& original)
{
	path = Owned(string_slice(original.c_str()));
	stamp = FileStamp::Of(path.c_str());
	readOnly = IsReadOnlyFile(path.c_str());
}

std::string XMLFileSource::SuggestedFileName()
{
	if (!path.empty())
		return DocumentSource::SuggestedFileName();
	const char* extension = IsXHTML() ? ".xhtml" : ".xml";
	DocumentFileName name(TitleText(), extension);
	return name.IsUsable() ? name.Choice(1) : std::string("Untitled") + extension;
}
