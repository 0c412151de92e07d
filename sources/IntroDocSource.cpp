#include "IntroDocSource.h"

#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/InvalidXMLException.h"
#include "dom/Text.h"
#include "dom/XMLParser.h"
#include "foundation/OSException.h"
#include "foundation/qstring.h"
#include "system/System.h"

#include <cerrno>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

const FileText::FailureTexts introFailures = {
	"Couldn't open intro-window file.", "Couldn't get size of file.", "Couldn't read intro-window file."};

// An InvalidXMLException points into the bytes that failed to parse; they
// are kept here so that whoever catches it can still show where.
thread_local std::unique_ptr<FileText> lastFailedText;

struct AboutLine {
	const char* element;
	const char* text;
};

// The compiler's date and time of this file's build, e.g. "Dec 22 2026 01:30:05".
const AboutLine aboutLines[] = {
	{"app-name", "The Tarnwick II"},
	{"pre-version", "Pre-release"},
	{"copyright", "Copyright \xC2\xA9 2026 the Tarnwick developers. Free to use, share and change."},
	{"credits", "Written by the Tarnwick developers; set in the DejaVu fonts."},
	{"build-date", "Build date: " __DATE__ " " __TIME__},
};

}  // namespace

IntroDocSource::IntroDocSource()
{
	qstring path(System::AppDirectory());
	path += "Aux-Docs/intro-window";
	text = std::make_unique<FileText>(path.c_str(), introFailures);
	try {
		document.reset(XMLParser(text->Text()).Parse());
	}
	catch (const InvalidXMLException&) {
		lastFailedText = std::move(text);
		throw;
	}
	AddAboutSection();
}

IntroDocSource::~IntroDocSource()
{
	document.reset();
	text.reset();
}

void IntroDocSource::AddAboutSection()
{
	Element* root = document->DocumentElement();
	if (!root)
		throw OSException("Couldn't read intro-window file.", EINVAL);
	Element* section = Document::CreateElement("about-section");
	for (const AboutLine& line : aboutLines) {
		Element* element = Document::CreateElement(line.element);
		element->AppendChild(Document::CreateTextNode(line.text));
		section->AppendChild(element);
	}
	root->InsertBefore(section, root->FirstChild());
}
