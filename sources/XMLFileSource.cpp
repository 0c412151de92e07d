#include "XMLFileSource.h"

#include "ReplacingFile.h"
#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/InvalidXMLException.h"
#include "dom/XMLFileWriter.h"
#include "dom/XMLParser.h"
#include "foundation/Error.h"
#include "foundation/OSException.h"
#include "foundation/TextPosition.h"
#include "foundation/qstring.h"
#include "system/System.h"

#include <string>
#include <sys/stat.h>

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

bool Exists(const char* path)
{
	struct stat info;
	return lstat(path, &info) == 0;
}

}  // namespace

XMLFileSource::XMLFileSource(string_slice givenPath, bool asNewDocument)
	: path(Owned(givenPath))
{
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
	std::string note = "\"" + std::string(path.data(), path.length()) +
	                   "\" isn't well-formed XML; it was repaired to open it:\n\n";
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

void XMLFileSource::Save()
{
	if (!path.empty()) {
		WriteTo(path, false);
		return;
	}
	String title = TitleText();
	if (title.empty()) {
		Error::ShowError("You'll need to give your document a title before you can save it.");
		return;
	}
	// The title becomes one file name inside the documents folder: a "/" in
	// it must not reach another folder. "." and ".." name folders that exist,
	// so they are refused below like any taken title.
	qstring target(System::DocumentsDirectory());
	target += System::AdjustFileName(title);
	if (Exists(target.c_str())) {
		Error::ShowError("There's already a document with that title.  You'll have to change the title before saving.");
		return;
	}
	WriteTo(Owned(target), true);
}

void XMLFileSource::WriteTo(const String& target, bool firstSave)
{
	std::string targetPath(target.data(), target.length());
	ReplacingFile file(targetPath);
	XMLFileWriter(document.get(), file.Stream(), input->Encoding()).Write();
	if (firstSave) {
		// Another file of that name may have appeared since the check.
		if (!file.CommitAsNewFile()) {
			Error::ShowError("There's already a document with that title.  You'll have to change the title before saving.");
			return;
		}
		path = target;
		System::SetFileMimeType(path, "text/xml");
	}
	else
		file.Commit();
}
