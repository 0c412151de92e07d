/*
 * Loads an XML file, parses it into a tree and adds generated elements to it: a section of program
 * facts before the root's first child, and a headed list of recent files. The tree borrows the
 * file's bytes, so the text must outlive it; the failure path and the destructor both drop the
 * tree first. The additions are made only after the parse and the check for a root have succeeded.
 */
#include "IntroDocSource.h"

#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/InvalidXMLException.h"
#include "dom/Text.h"
#include "dom/XMLParser.h"
#include "foundation/qstring.h"
#include "system/System.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

const FileText::FailureTexts introFailures = {"Couldn't open intro-window file.", "Couldn't get size of file.",
                                              "Couldn't read intro-window file."};

// An InvalidXMLException points into the bytes that failed to parse; they
// are kept here so that whoever catches it can still show where.
thread_local std::unique_ptr<FileText> lastFailedText;

struct AboutLine {
	const char* element;
	const char* text;
};

// String literals last for the whole run, so the nodes made from them need no Owned copy.
const AboutLine aboutLines[] = {
	{"app-name", "The Tarnwick II"},
	{"pre-version", "Pre-release"},
	{"copyright", "Copyright \xC2\xA9 2026 the Tarnwick developers."},
	{"credits", "Written by the Tarnwick developers; set in the DejaVu fonts."},
	// When this file was compiled, as "Dec 22 2026 01:30:05".
	{"build-date", "Build date: " __DATE__ " " __TIME__},
};

}  // namespace

IntroDocSource::IntroDocSource(const std::vector<std::string>& recentFiles)
{
	qstring path(System::AppDirectory());
	path += "Aux-Docs/intro-window";
	text = std::make_unique<FileText>(path.c_str(), introFailures);
	try {
		document.reset(XMLParser(text->Text()).Parse());
		// Nothing but white space or comments: there is nowhere to put
		// the about section.
		if (!document->DocumentElement())
			throw InvalidXMLException(text->Text(), text->Text().end());
	}
	catch (const InvalidXMLException&) {
		// The tree goes before its bytes change owner. A constructor that throws destroys its
		// members, so text left in place would be gone before the handler runs.
		document.reset();
		lastFailedText = std::move(text);
		throw;
	}
	AddAboutSection();
	AddRecentFiles(recentFiles);
}

IntroDocSource::~IntroDocSource()
{
	document.reset();
	text.reset();
}

void IntroDocSource::AddAboutSection()
{
	Element* root = document->DocumentElement();
	Element* section = Document::CreateElement("about-section");
	for (const AboutLine& line : aboutLines) {
		Element* element = Document::CreateElement(line.element);
		element->AppendChild(Document::CreateTextNode(line.text));
		section->AppendChild(element);
	}
	// In an empty root FirstChild is null, and the section is simply appended.
	root->InsertBefore(section, root->FirstChild());
}

namespace {

String Owned(const std::string& text)
{
	// The copy lets callers pass a temporary, as the entry names below do.
	String owned{string_slice(text.c_str())};
	owned.detach();
	return owned;
}

Text* OwnedText(const std::string& text)
{
	return Document::CreateTextNode(Owned(text));
}

}  // namespace

void IntroDocSource::AddRecentFiles(const std::vector<std::string>& files)
{
	if (files.empty())
		return;
	Element* root = document->DocumentElement();
	// After the entry that opens documents, or at the end.
	Node* before = nullptr;
	if (Element* open = root->GetElementByTagName("open-documents"))
		before = open->NextSibling();
	Element* heading = Document::CreateElement("heading");
	heading->AppendChild(Document::CreateTextNode("Recent documents"));
	// The heading and the entries all go in front of the same node, so each lands after the one
	// before it and the order is kept.
	root->InsertBefore(heading, before);
	for (size_t i = 0; i < files.size() && i < mostRecent; ++i) {
		const std::string& path = files[i];
		size_t slash = path.rfind('/');
		std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
		// "/home/a/b.xml" gives the name "b.xml" and the folder "/home/a"; "/b.xml" gives "b.xml"
		// and "/".
		std::string folder = slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
		Element* entry = Document::CreateElement(Owned("recent-" + std::to_string(i + 1)));
		Element* nameElement = Document::CreateElement("name");
		nameElement->AppendChild(OwnedText(name));
		Element* note = Document::CreateElement("note");
		note->AppendChild(OwnedText(folder));
		entry->AppendChild(nameElement);
		entry->AppendChild(note);
		root->InsertBefore(entry, before);
	}
}
