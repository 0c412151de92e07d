#include "sources/IntroDocSource.h"

#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/InvalidXMLException.h"
#include "dom/NodeType.h"
#include "dom/Text.h"
#include "dom/XMLParser.h"
#include "foundation/OSException.h"
#include "sources/FileText.h"
#include "style/CompositeStylesheet.h"
#include "style/StyleParser.h"
#include "style/StyleScriptable.h"
#include "tests/support/RecordingAlerts.h"
#include "tests/support/UserFolders.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes direct children in document order and skips text and comments, so the tests can index
// elements whatever blanks lie between them. The pointers own nothing.
std::vector<Element*> ChildElements(Node* parent)
{
	std::vector<Element*> elements;
	for (Node* child = parent->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() == NodeType::Element)
			elements.push_back(static_cast<Element*>(child));
	}
	return elements;
}

// Gives each test an empty application folder of its own. The tests write the intro file, or leave
// it out, before they make the source.
class IntroDocSourceTest : public testing::Test {
protected:
	IntroDocSourceTest()
	{
		folders.Set("TARNWICK_APP_DIRECTORY", App());
		std::filesystem::create_directories(App() + "Aux-Docs");
	}
	// Ends in a slash, since the paths here are made by appending to it.
	std::string App() const { return folders.Home() + "/app/"; }
	std::string IntroPath() const { return App() + "Aux-Docs/intro-window"; }
	// Names the file from the temporary folder, where IntroPath() gives it in full; the two have
	// to stay in step.
	void WriteIntro(const std::string& xml) const { folders.Folder().Write("app/Aux-Docs/intro-window", xml); }
	std::string ReadIntro() const { return folders.Folder().Read("app/Aux-Docs/intro-window"); }

	UserFolders folders;
	// Records alerts, so that tests can check that a failure or a save showed none.
	RecordingAlerts alerts;
};

TEST_F(IntroDocSourceTest, TheAboutSectionComesFirstWithItsFiveLines)
{
	WriteIntro("<intro><heading>Pick one</heading><prototype/></intro>");
	IntroDocSource source;
	Element* root = source.GetDocument()->DocumentElement();
	ASSERT_NE(root, nullptr);
	std::vector<Element*> children = ChildElements(root);
	ASSERT_EQ(children.size(), 3u);
	// Compares with the first node of any type, so text before the section would fail here
	// although ChildElements skips it.
	EXPECT_EQ(root->FirstChild(), children[0]);
	EXPECT_EQ(Str(children[0]->TagName()), "about-section");
	EXPECT_EQ(Str(children[1]->TagName()), "heading");
	EXPECT_EQ(Str(DOMUtils::NodeContents(children[1])), "Pick one");
	EXPECT_EQ(Str(children[2]->TagName()), "prototype");

	std::vector<Element*> lines = ChildElements(children[0]);
	// The loop below reads names[] by the same index, so any other count has to stop the test.
	ASSERT_EQ(lines.size(), 5u);
	const char* names[] = {"app-name", "pre-version", "copyright", "credits", "build-date"};
	for (size_t i = 0; i < lines.size(); ++i) {
		EXPECT_EQ(Str(lines[i]->TagName()), names[i]);
		// Each holds exactly one text node.
		ASSERT_NE(lines[i]->FirstChild(), nullptr) << names[i];
		EXPECT_EQ(lines[i]->FirstChild()->NodeType(), NodeType::Text) << names[i];
		EXPECT_EQ(lines[i]->FirstChild()->NextSibling(), nullptr) << names[i];
		EXPECT_FALSE(DOMUtils::NodeContents(lines[i]).empty()) << names[i];
	}
	EXPECT_EQ(Str(DOMUtils::NodeContents(lines[0])), "The Tarnwick II");
	EXPECT_EQ(Str(DOMUtils::NodeContents(lines[1])), "Pre-release");
	std::string built = Str(DOMUtils::NodeContents(lines[4]));
	// Found at position 0 means the line starts with these words; the next check makes sure that
	// something follows them.
	EXPECT_EQ(built.rfind("Build date: ", 0), 0u) << built;
	EXPECT_GT(built.size(), std::string("Build date: ").size());
}

TEST_F(IntroDocSourceTest, AnEmptyRootGetsTheSectionAsItsOnlyChild)
{
	WriteIntro("<intro/>");
	IntroDocSource source;
	Element* root = source.GetDocument()->DocumentElement();
	ASSERT_NE(root->FirstChild(), nullptr);
	// First and last being the same node means that it is the only one.
	EXPECT_EQ(root->FirstChild(), root->LastChild());
	EXPECT_EQ(Str(root->FirstChild()->NodeName()), "about-section");
}

TEST_F(IntroDocSourceTest, TheTitleIsFixedAndSavingWritesNothing)
{
	const std::string xml = "<intro><title>Something else</title></intro>";
	WriteIntro(xml);
	IntroDocSource source;
	EXPECT_EQ(Str(source.GetWindowTitle()), "Create New Document");
	EXPECT_FALSE(source.CanCloseOnSpacebar());

	// Changes the document first, so that Save would have something to write if it wrote at all.
	source.GetDocument()->DocumentElement()->AppendChild(Document::CreateElement("extra"));
	source.Save();
	EXPECT_EQ(ReadIntro(), xml);
	EXPECT_TRUE(alerts.alerts.empty());
	EXPECT_EQ(std::filesystem::directory_iterator(App() + "Aux-Docs")->path().filename(), "intro-window");
	EXPECT_FALSE(std::filesystem::exists(folders.Home() + "/Documents/Something else"));
}

// The description is the same in both cases; the error number is what tells a missing file from a
// folder in its place.
TEST_F(IntroDocSourceTest, AMissingOrUnreadableFileSaysWhich)
{
	struct Case {
		const char* what;
		bool asFolder;
		int error;
	} cases[] = {
		{"missing", false, ENOENT},
		{"a folder", true, EISDIR},
	};
	for (const Case& c : cases) {
		// Clears away what the case before left, and does no harm when nothing is there.
		std::filesystem::remove_all(IntroPath());
		if (c.asFolder)
			std::filesystem::create_directory(IntroPath());
		try {
			IntroDocSource source;
			ADD_FAILURE() << c.what << ": no failure";
		}
		catch (const OSException& e) {
			EXPECT_EQ(Str(e.GetDescription()), "Couldn't open intro-window file.") << c.what;
			EXPECT_EQ(e.GetError(), c.error) << c.what;
		}
	}
	EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(IntroDocSourceTest, AFileWithoutARootElementIsInvalid)
{
	WriteIntro("<!-- nothing yet -->\n");
	// The comment alone is no document: without a root there is nowhere to put the section.
	EXPECT_THROW(IntroDocSource(), InvalidXMLException);
}

TEST_F(IntroDocSourceTest, InvalidXMLComesThroughAndStaysReadable)
{
	WriteIntro("<intro><heading>Pick</heading><</intro>");
	try {
		IntroDocSource source;
		ADD_FAILURE() << "parsed";
	}
	catch (const InvalidXMLException& e) {
		// The constructor has failed by now and its locals are gone, so the exception has to be
		// able to give the whole text by itself.
		EXPECT_EQ(Str(e.Text()), "<intro><heading>Pick</heading><</intro>");
		EXPECT_NE(std::string(e.Message().c_str()).find("Invalid XML, somewhere near:"), std::string::npos);
	}
}

// The intro window's own wording must not leak into the general reader of files.
TEST(FileTextFailures, OtherReadersKeepTheGeneralTexts)
{
	try {
		FileText text("/nonexistent/tarnwick/file");
		ADD_FAILURE() << "read";
	}
	catch (const OSException& e) {
		EXPECT_EQ(Str(e.GetDescription()), "Couldn't open file.");
	}
}

// The intro document and the prototypes that ship with the program.
class ShippedIntroTest : public testing::Test {
protected:
	// Points the program at the source tree. Without the variable source stays null, and the tests
	// assert on it before they use it.
	ShippedIntroTest()
	{
		const char* top = getenv("TARNWICK_SOURCE_DIR");
		if (top)
			folders.Set("TARNWICK_APP_DIRECTORY", std::string(top) + "/");
		source = top;
	}

	UserFolders folders;
	const char* source;
};

// Stands in for the application: records what a click would open.
class RecordingApp : public StyleScriptable {
public:
	// Notes the commands that open something and passes others to the base class. The argument of
	// NewDocument is an expression, evaluated in the caller's context, so that opened holds the
	// resulting name; that of NewMessage is noted as it stands.
	String FunctionCall(String function, String args, StyleScriptable* context) override
	{
		if (function == "NewDocument")
			opened.push_back(Str(StyleParser::Eval(args, context)));
		else if (function == "NewMessage")
			opened.push_back(Str(args));
		else if (function == "OpenDocuments")
			choosers++;
		else
			return StyleScriptable::FunctionCall(function, args, context);
		return String();
	}
	std::vector<std::string> opened;
	int choosers = 0;
};

// The window's director as far as commands reach it: "app" leads to the application.
class AppOwner : public StyleScriptable {
public:
	// Keeps a reference, so the RecordingApp has to outlive it; the test declares the app first.
	explicit AppOwner(RecordingApp& app) : app(app) {}
	// Evaluating "app.OpenDocuments()" on this object asks for "app" here, and the call then ends
	// in RecordingApp::FunctionCall.
	String GetScriptProperty(String name) override
	{
		return name == "app" ? app.AsString() : StyleScriptable::GetScriptProperty(name);
	}

private:
	RecordingApp& app;
};

// An element as its stylesheet's expressions see it.
class ScriptedElement : public StyleScriptable {
public:
	explicit ScriptedElement(Element* element) : element(element) {}
	// Lets an expression read the element's attributes with attr(NAME).
	String FunctionCall(String function, String args, StyleScriptable* context) override
	{
		return function == "attr" ? element->GetAttribute(args)
		                          : StyleScriptable::FunctionCall(function, args, context);
	}

private:
	Element* element;
};

// Evaluates in two stages: the first turns an entry's "action" property into the text of a
// command, the second carries out that command. Only the second may reach the app.
TEST_F(ShippedIntroTest, EveryEntryOpensAPrototypeWithATitleToFillIn)
{
	ASSERT_TRUE(source) << "run through ctest";
	IntroDocSource intro;
	Element* root = intro.GetDocument()->DocumentElement();
	ASSERT_EQ(Str(ChildElements(root).at(0)->TagName()), "about-section");
	CompositeStylesheet stylesheet(root->TagName());
	RecordingApp app;
	AppOwner director(app);

	int entries = 0;
	int openEntries = 0;
	for (Element* entry : ChildElements(root)) {
		// Working out the action when the pointer comes near must start nothing.
		String action = ScriptedElement(entry).Eval(stylesheet.PropertyForElement("action", entry->TagName()));
		EXPECT_TRUE(app.opened.empty());
		// Elements without an action, which a click would not start anything from, are passed
		// over.
		if (action.empty())
			continue;
		director.Eval(action);
		// The entry that asks for files in the chooser has no prototype.
		if (app.choosers) {
			EXPECT_EQ(Str(action), "app.OpenDocuments()");
			EXPECT_TRUE(app.opened.empty());
			// Set back so that the next entry is not taken for the chooser's as well.
			app.choosers = 0;
			++openEntries;
			continue;
		}
		++entries;
		ASSERT_EQ(app.opened.size(), 1u) << Str(action);
		std::string path = std::string(source) + "/Prototype Documents/" + app.opened[0];
		// Emptied for the next entry, which expects nothing opened before its command and one name
		// after it.
		app.opened.clear();
		ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;

		FileText text(path.c_str());
		std::unique_ptr<Document> prototype(XMLParser(text.Text()).Parse());
		ASSERT_NE(prototype->DocumentElement(), nullptr) << path;
		Element* head = prototype->DocumentElement()->GetElementByTagName("head");
		ASSERT_NE(head, nullptr) << path;
		Element* title = head->GetElementByTagName("title");
		ASSERT_NE(title, nullptr) << path;
		// The title element must be there but empty, ready for the user's own.
		EXPECT_TRUE(DOMUtils::NodeContents(title).empty()) << path;
	}
	EXPECT_GE(entries, 1);
	EXPECT_EQ(openEntries, 1);
}

// Recent documents are shown by name and folder; each entry's command is
// the stylesheet's, naming only its number, whatever the path holds.
TEST_F(ShippedIntroTest, RecentDocumentsAreEntriesThatOpenByNumber)
{
	ASSERT_TRUE(source) << "run through ctest";
	std::vector<std::string> recent;
	// The folder's name looks like a command, so it would show in the action if the path ever got
	// into it.
	for (int i = 1; i <= 6; ++i)
		recent.push_back("/home/me/app.NewDocument(x)/file" + std::to_string(i) + ".xml");
	IntroDocSource intro(recent);
	Element* root = intro.GetDocument()->DocumentElement();
	CompositeStylesheet stylesheet(root->TagName());
	std::vector<std::string> shown, actions;
	bool afterOpenEntry = false;
	for (Element* entry : ChildElements(root)) {
		std::string tag = Str(entry->TagName());
		if (tag == "open-documents")
			afterOpenEntry = true;
		if (tag.rfind("recent-", 0) != 0)
			continue;
		EXPECT_TRUE(afterOpenEntry) << "listed after the entry that opens documents";
		shown.push_back(Str(DOMUtils::NodeContents(entry)));
		actions.push_back(Str(ScriptedElement(entry).Eval(stylesheet.PropertyForElement("action", entry->TagName()))));
	}
	// No more entries than mostRecent, though six paths are given.
	ASSERT_EQ(shown.size(), IntroDocSource::mostRecent);
	// The name and the folder are parts of one entry, and NodeContents joins their texts with
	// nothing between.
	EXPECT_EQ(shown[0], "file1.xml/home/me/app.NewDocument(x)");
	// The command counts from 1 and the list from 0, so the first entry gives "app.OpenRecent(1)".
	for (size_t i = 0; i < actions.size(); ++i)
		EXPECT_EQ(actions[i], "app.OpenRecent(" + std::to_string(i + 1) + ")");
	// Without recent files there is no heading for them.
	IntroDocSource none;
	EXPECT_EQ(Str(DOMUtils::NodeContents(none.GetDocument()->DocumentElement())).find("Recent documents"),
	          std::string::npos);
}

}  // namespace
