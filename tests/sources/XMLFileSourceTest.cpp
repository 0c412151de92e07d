#include "sources/XMLFileSource.h"

#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/InvalidXMLException.h"
#include "dom/NotXMLException.h"
#include "dom/Text.h"
#include "foundation/OSException.h"
#include "tests/support/RecordingAlerts.h"
#include "tests/support/UserFolders.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* noTitleAlert = "You'll need to give your document a title before you can save it.";

std::string MimeType(const std::string& path)
{
	char value[64];
	ssize_t length = getxattr(path.c_str(), "user.mime_type", value, sizeof(value));
	return length < 0 ? std::string() : std::string(value, (size_t) length);
}

bool HasUserAttributes(const TempFolder& folder)
{
	folder.Write("probe", "");
	return setxattr(folder.File("probe").c_str(), "user.probe", "1", 1, 0) == 0;
}

class XMLFileSourceTest : public testing::Test {
protected:
	std::string Documents() const { return folders.Home() + "/Documents/"; }
	std::unique_ptr<XMLFileSource> OpenNew(const std::string& xml)
	{
		folders.Folder().Write("prototype", xml);
		return std::make_unique<XMLFileSource>(folders.Folder().File("prototype").c_str(), true);
	}
	std::vector<std::string> AlertTexts() const
	{
		std::vector<std::string> texts;
		for (const AlertRequest& request : alerts.alerts)
			texts.push_back(request.text);
		return texts;
	}

	UserFolders folders;
	RecordingAlerts alerts;
};

TEST_F(XMLFileSourceTest, TitleIsTheFileNameOrNewDocument)
{
	folders.Folder().Write("notes.xml", "<doc/>");
	XMLFileSource opened(folders.Folder().File("notes.xml").c_str(), false);
	EXPECT_EQ(Str(opened.GetWindowTitle()), "notes.xml");
	ASSERT_NE(opened.GetDocument()->DocumentElement(), nullptr);
	EXPECT_EQ(Str(opened.GetDocument()->DocumentElement()->TagName()), "doc");

	auto fresh = OpenNew("<doc/>");
	EXPECT_EQ(Str(fresh->GetWindowTitle()), "New Document");

	// A relative path without a slash names no folder.
	char cwd[4096];
	ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
	ASSERT_EQ(chdir(folders.Home().c_str()), 0);
	XMLFileSource relative("notes.xml", false);
	EXPECT_EQ(Str(relative.GetWindowTitle()), "Unknown Document");
	ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(XMLFileSourceTest, LoadFailuresRaiseAndInvalidXMLStaysReadable)
{
	try {
		XMLFileSource missing(folders.Folder().File("missing").c_str(), false);
		FAIL() << "no exception";
	}
	catch (const OSException& e) {
		EXPECT_EQ(Str(e.GetDescription()), "Couldn't open file.");
		EXPECT_EQ(e.GetError(), ENOENT);
	}
	folders.Folder().Write("bad", "<doc><!x tail text</doc>");
	try {
		XMLFileSource bad(folders.Folder().File("bad").c_str(), false);
		FAIL() << "no exception";
	}
	catch (const InvalidXMLException& e) {
		// The bytes it points into outlive the failed source.
		qstring message = e.Message();
		EXPECT_NE(Str(message).find("text</doc>"), std::string::npos) << Str(message);
	}
}

TEST_F(XMLFileSourceTest, FilesOfOtherEncodingsAndNoXMLAtAll)
{
	// Broken XML in Latin-1: the message shows the decoded text, which
	// outlives the failed source, with the line and column.
	folders.Folder().Write("latin.xml",
	                       "<?xml version='1.0' encoding='ISO-8859-1'?>\n<doc>caf\xE9 <a x>\xE9t\xE9</a></doc>");
	try {
		XMLFileSource bad(folders.Folder().File("latin.xml").c_str(), false);
		FAIL() << "no exception";
	}
	catch (const InvalidXMLException& e) {
		EXPECT_EQ(e.ForFile("latin.xml"),
		          "\"latin.xml\" can't be opened: it isn't well-formed XML at line 2, column 14, somewhere near:\n\n"
		          "x>\xC3\xA9t\xC3\xA9</a></doc>");
	}
	folders.Folder().Write("note.txt", "Just a note.\n");
	try {
		XMLFileSource note(folders.Folder().File("note.txt").c_str(), false);
		FAIL() << "no exception";
	}
	catch (const NotXMLException& e) {
		EXPECT_EQ(e.ForFile("note.txt"),
		          "\"note.txt\" can't be opened: it isn't an XML document (it doesn't start with an element).");
	}
}

TEST_F(XMLFileSourceTest, SavingWritesTheFileInItsEncodingOrNothing)
{
	const std::string latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?><doc>caf\xE9</doc>";
	folders.Folder().Write("latin.xml", latin1);
	XMLFileSource source(folders.Folder().File("latin.xml").c_str(), false);
	Element* root = source.GetDocument()->DocumentElement();
	EXPECT_EQ(Str(root->FirstChild()->NodeValue()), "caf\xC3\xA9");
	root->AppendChild(new Text(" cr\xC3\xA8me \xE2\x82\xAC"));
	source.Save();
	EXPECT_EQ(folders.Folder().Read("latin.xml"),
	          "<?xml version='1.0' encoding='ISO-8859-1'?><doc>caf\xE9 cr\xE8me &#8364;</doc>");

	// A name the encoding cannot hold cannot be written at all: the save
	// fails and the file stays as it was.
	root->AppendChild(new Element("\xE2\x82\xAC"));
	EXPECT_THROW(source.Save(), OSException);
	EXPECT_EQ(folders.Folder().Read("latin.xml"),
	          "<?xml version='1.0' encoding='ISO-8859-1'?><doc>caf\xE9 cr\xE8me &#8364;</doc>");
}

TEST_F(XMLFileSourceTest, ARepairedFileCarriesANoteOfWhatWasRepaired)
{
	folders.Folder().Write("fine.xml", "<doc><p>fine</p></doc>");
	XMLFileSource fine(folders.Folder().File("fine.xml").c_str(), false);
	EXPECT_EQ(fine.RepairNote(), "");

	folders.Folder().Write("broken.xml", "<doc>\n<p>a <b>b</p>\n<p>c</i></p>\n<p x=1 x='2'>d</p>\n<p>e");
	std::string path = folders.Folder().File("broken.xml");
	XMLFileSource broken(path.c_str(), false);
	EXPECT_EQ(broken.Repairs().size(), 6u);
	EXPECT_EQ(broken.RepairNote(), "\"" + path +
	                                   "\" isn't well-formed XML; it was repaired to open it:\n\n"
	                                   "line 1, column 1: <doc> had no end tag; the end of the file closed it\n"
	                                   "line 2, column 10: <b> had no end tag; </p> closed it\n"
	                                   "line 3, column 5: </i> matched no open element and was left out\n"
	                                   "(and 3 more)\n"
	                                   "\nSaving it writes the repaired form.");
}

TEST_F(XMLFileSourceTest, FirstSaveUsesTheTitleInsideHeadAndTellsWhereItWent)
{
	auto source = OpenNew("<html><head><title>Trip notes</title></head><body/></html>");
	EXPECT_TRUE(source->Save());
	std::string saved = Documents() + "Trip notes.xhtml";
	ASSERT_TRUE(std::filesystem::exists(saved));
	EXPECT_EQ(folders.Folder().Read("Documents/Trip notes.xhtml"),
	          "<html><head><title>Trip notes</title></head><body/></html>");
	EXPECT_EQ(Str(source->GetWindowTitle()), "Trip notes.xhtml");
	EXPECT_EQ(Str(source->Path()), saved);
	ASSERT_EQ(alerts.alerts.size(), 1u);
	EXPECT_EQ(alerts.alerts[0].title, "Tarnwick");
	EXPECT_EQ(alerts.alerts[0].text, "Saved as \u201cTrip notes.xhtml\u201d in " + folders.Home() + "/Documents.");
	if (HasUserAttributes(folders.Folder())) {
		EXPECT_EQ(MimeType(saved), "application/xhtml+xml");  // "text/xhtml" under its Linux name
	}

	// Saved once, it is a file like any other: written in place, no note.
	EXPECT_TRUE(source->Save());
	EXPECT_EQ(alerts.alerts.size(), 1u);
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Documents()), {}), 1);
}

TEST_F(XMLFileSourceTest, FirstSaveWithoutATitleWritesNothing)
{
	for (const char* xml : {"<doc/>", "<doc><title></title></doc>", "<doc><head><p>x</p></head></doc>",
	                        "<!-- no root -->", "<doc><title>\n\t </title></doc>"}) {
		auto source = OpenNew(xml);
		EXPECT_FALSE(source->Save());
		EXPECT_EQ(Str(source->GetWindowTitle()), "New Document") << xml;
	}
	EXPECT_EQ(AlertTexts(), std::vector<std::string>(5, noTitleAlert));
	EXPECT_TRUE(!std::filesystem::exists(Documents()) || std::filesystem::is_empty(Documents()));
}

// Two new documents of one title, with a file of that name there already:
// none overwrites another, each takes the next number.
TEST_F(XMLFileSourceTest, ATakenNameGivesTheNextNumber)
{
	std::filesystem::create_directories(Documents());
	folders.Folder().Write("Documents/Letter.xml", "precious");
	auto first = OpenNew("<doc><title>Letter</title></doc>");
	auto second = OpenNew("<doc><title>Letter</title><p>2</p></doc>");
	EXPECT_TRUE(first->Save());
	EXPECT_TRUE(second->Save());
	EXPECT_EQ(folders.Folder().Read("Documents/Letter.xml"), "precious");
	EXPECT_EQ(folders.Folder().Read("Documents/Letter 2.xml"), "<doc><title>Letter</title></doc>");
	EXPECT_EQ(folders.Folder().Read("Documents/Letter 3.xml"), "<doc><title>Letter</title><p>2</p></doc>");
	EXPECT_EQ(Str(first->GetWindowTitle()), "Letter 2.xml");
	EXPECT_EQ(Str(second->GetWindowTitle()), "Letter 3.xml");
}

// The title is the user's text: whatever it holds, the file is one plain
// name inside the documents folder.
TEST_F(XMLFileSourceTest, TitlesMakeOnePlainNameInTheDocumentsFolder)
{
	struct Case {
		const char* title;
		const char* file;
	} cases[] = {
		{"../escape", "_.\\escape.xml"},
		{".", "_.xml"},
		{"..", "_..xml"},
		{".hidden", "_hidden.xml"},
		{"  Two\n   lines\tand tabs ", "Two lines and tabs.xml"},
		{"Already.XML", "Already.xml"},
	};
	for (const Case& c : cases) {
		auto source = OpenNew(std::string("<doc><title>") + c.title + "</title></doc>");
		EXPECT_TRUE(source->Save()) << c.title;
		EXPECT_EQ(Str(source->GetWindowTitle()), c.file) << c.title;
		EXPECT_TRUE(std::filesystem::exists(Documents() + c.file)) << c.title;
	}
	EXPECT_FALSE(std::filesystem::exists(folders.Home() + "/escape"));
	std::vector<std::string> names;
	for (auto& entry : std::filesystem::directory_iterator(Documents()))
		names.push_back(entry.path().filename().string());
	EXPECT_EQ(names.size(), std::size(cases));
}

TEST_F(XMLFileSourceTest, SavingInPlaceKeepsPermissionsAndFileType)
{
	std::string path = folders.Folder().File("kept.xml");
	folders.Folder().Write("kept.xml", "<doc><title>Old</title></doc>");
	ASSERT_EQ(chmod(path.c_str(), 0640), 0);
	bool attributes = HasUserAttributes(folders.Folder());
	if (attributes) {
		ASSERT_EQ(setxattr(path.c_str(), "user.mime_type", "text/xhtml", 10, 0), 0);
	}

	XMLFileSource source(path.c_str(), false);
	Element* title = source.GetDocument()->DocumentElement()->GetElementByTagName("title");
	static_cast<Text*>(title->FirstChild())->SetData("New");
	source.Save();
	EXPECT_TRUE(alerts.alerts.empty());
	EXPECT_EQ(folders.Folder().Read("kept.xml"), "<doc><title>New</title></doc>");
	struct stat info;
	ASSERT_EQ(stat(path.c_str(), &info), 0);
	EXPECT_EQ(info.st_mode & 07777, 0640u);
	if (attributes) {
		EXPECT_EQ(MimeType(path), "text/xhtml");
	}
	// Nothing is left beside it.
	for (auto& entry : std::filesystem::directory_iterator(folders.Home()))
		EXPECT_EQ(entry.path().filename().string().rfind(".kept.xml", 0), std::string::npos);
}

// Read-only by the mode bits, which hold for the superuser the tests run
// as too: the file opens, says so, and is not written over until it may be.
TEST_F(XMLFileSourceTest, AReadOnlyFileOpensButIsNotWrittenOver)
{
	std::string path = folders.Folder().File("fixed.xml");
	folders.Folder().Write("fixed.xml", "<doc>old</doc>");
	ASSERT_EQ(chmod(path.c_str(), 0444), 0);
	XMLFileSource source(path.c_str(), false);
	EXPECT_TRUE(source.IsReadOnly());
	source.GetDocument()->DocumentElement()->AppendChild(Document::CreateTextNode("new"));

	EXPECT_FALSE(source.Save());
	EXPECT_EQ(AlertTexts(), std::vector<std::string>{"\u201cfixed.xml\u201d can't be written: the file is read-only. "
	                                                 "The document stays open with its changes unsaved."});
	EXPECT_EQ(folders.Folder().Read("fixed.xml"), "<doc>old</doc>");
	EXPECT_EQ(Str(source.Path()), path);

	// Made writable meanwhile, it is saved, and no longer read-only.
	ASSERT_EQ(chmod(path.c_str(), 0644), 0);
	EXPECT_TRUE(source.Save());
	EXPECT_FALSE(source.IsReadOnly());
	EXPECT_EQ(folders.Folder().Read("fixed.xml"), "<doc>oldnew</doc>");
	EXPECT_EQ(alerts.alerts.size(), 1u);

	folders.Folder().Write("open.xml", "<doc/>");
	EXPECT_FALSE(XMLFileSource(folders.Folder().File("open.xml").c_str(), false).IsReadOnly());
}

// Another program's change since the file was read, or since this program
// last wrote it, is only written over when the user says so; the program's
// own saves are no such change.
TEST_F(XMLFileSourceTest, AFileChangedByAnotherProgramIsOnlyWrittenOverWhenTheUserSaysSo)
{
	const std::string question = "\u201cshared.xml\u201d was changed by another program. Save anyway?";
	std::string path = folders.Folder().File("shared.xml");
	// The other program either writes in place (same file, other size) or
	// puts a new file in its place (same size, other inode); either way the
	// modification time is set apart, so the test does not hang on the
	// clock's grain.
	auto changeInPlace = [&](const std::string& text) {
		folders.Folder().Write("shared.xml", text);
		struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
		ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
	};
	auto replace = [&](const std::string& text) {
		folders.Folder().Write("other.tmp", text);
		std::filesystem::rename(folders.Folder().File("other.tmp"), path);
	};
	struct Case {
		bool inPlace;
		int answer;
	} cases[] = {{true, 0}, {true, 1}, {false, 0}, {false, 1}};
	for (const Case& c : cases) {
		alerts.alerts.clear();
		folders.Folder().Write("shared.xml", "<doc>one</doc>");
		XMLFileSource source(path.c_str(), false);
		source.GetDocument()->DocumentElement()->AppendChild(Document::CreateTextNode("+"));
		EXPECT_TRUE(source.Save());
		EXPECT_TRUE(source.Save());
		EXPECT_TRUE(alerts.alerts.empty());

		std::string theirs = c.inPlace ? "<doc>theirs, longer</doc>" : "<doc>two+</doc>";
		if (c.inPlace)
			changeInPlace(theirs);
		else
			replace(theirs);
		alerts.Answer(c.answer);
		EXPECT_EQ(source.Save(), c.answer == 1);
		ASSERT_EQ(alerts.alerts.size(), 1u);
		EXPECT_EQ(alerts.alerts[0].text, question);
		EXPECT_EQ(alerts.alerts[0].buttons, (std::vector<std::string>{"Cancel", "Save"}));
		EXPECT_EQ(folders.Folder().Read("shared.xml"), c.answer == 1 ? "<doc>one+</doc>" : theirs)
			<< c.inPlace << c.answer;
		// Once written over, the file is this program's again; kept, it is
		// still asked about.
		if (c.answer == 0)
			alerts.Answer(1);
		EXPECT_TRUE(source.Save());
		EXPECT_EQ(alerts.alerts.size(), c.answer == 1 ? 1u : 2u);
	}

	// A file that went away is written again without a question.
	folders.Folder().Write("shared.xml", "<doc/>");
	XMLFileSource source(path.c_str(), false);
	std::filesystem::remove(path);
	alerts.alerts.clear();
	EXPECT_TRUE(source.Save());
	EXPECT_TRUE(alerts.alerts.empty());
	EXPECT_EQ(folders.Folder().Read("shared.xml"), "<doc/>");
}

// A save that dies part way (killed when the file outgrows its limit) or
// fails part way (the same limit reported as an error) leaves the original.
TEST_F(XMLFileSourceTest, DyingOrFailingInTheMiddleOfASaveKeepsTheOriginal)
{
	std::string original = "<doc>original</doc>";
	folders.Folder().Write("doc.xml", original);
	std::string path = folders.Folder().File("doc.xml");
	for (bool killed : {true, false}) {
		pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			XMLFileSource source(path.c_str(), false);
			Element* root = source.GetDocument()->DocumentElement();
			std::string big(1 << 20, 'x');
			root->AppendChild(Document::CreateTextNode(String(string_slice(big.data(), (unsigned int) big.size()))));
			signal(SIGXFSZ, killed ? SIG_DFL : SIG_IGN);
			struct rlimit limit = {4096, 4096};
			setrlimit(RLIMIT_FSIZE, &limit);
			try {
				source.Save();
			}
			catch (const OSException& e) {
				_exit(Str(e.GetDescription()) == "Couldn't write file." ? 3 : 4);
			}
			_exit(0);
		}
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		if (killed) {
			EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
		}
		else {
			EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
		}
		EXPECT_EQ(folders.Folder().Read("doc.xml"), original);
	}
}

}  // namespace

namespace {

TEST(DocumentSource, TheMenuComesFromTheDataFolder)
{
	UserFolders folders;
	folders.Set("TARNWICK_APP_DIRECTORY", folders.Home() + "/app");
	std::filesystem::create_directories(folders.Home() + "/app/Aux-Docs");
	folders.Folder().Write("app/Aux-Docs/window-menu", "<menu/>");
	folders.Folder().Write("doc.xml", "<doc/>");
	XMLFileSource source(folders.Folder().File("doc.xml").c_str(), false);
	std::unique_ptr<DocumentSource> menu(source.MakeMenuDocSource());
	ASSERT_NE(menu->GetDocument()->DocumentElement(), nullptr);
	EXPECT_EQ(Str(menu->GetDocument()->DocumentElement()->TagName()), "menu");
	EXPECT_EQ(Str(menu->GetWindowTitle()), "window-menu");
	EXPECT_FALSE(source.CanCloseOnSpacebar());
}

// A document file has no actions of its own: asking whether one of them is
// allowed must not answer the call text back, which reads as allowed.
TEST(DocumentSource, AllowsNoActionsOfItsOwn)
{
	UserFolders folders;
	folders.Folder().Write("doc.xml", "<doc/>");
	XMLFileSource source(folders.Folder().File("doc.xml").c_str(), false);
	EXPECT_EQ(Str(source.FunctionCall("actionAllowed", "Send()", nullptr)), "");
	EXPECT_EQ(Str(source.FunctionCall("quote", "a,b", nullptr)), "a,b");
}

}  // namespace

TEST_F(XMLFileSourceTest, ARecoveryCopyIsTheSavedFormAndStopsWhenAsked)
{
	const std::string latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?><doc>caf\xE9</doc>";
	folders.Folder().Write("latin.xml", latin1);
	XMLFileSource source(folders.Folder().File("latin.xml").c_str(), false);
	Element* root = source.GetDocument()->DocumentElement();
	root->AppendChild(new Text(" cr\xC3\xA8me"));
	std::string xml;
	ASSERT_TRUE(source.RecoveryXML(&xml));
	EXPECT_EQ(xml, "<?xml version='1.0' encoding='ISO-8859-1'?><doc>caf\xE9 cr\xE8me</doc>");
	EXPECT_EQ(folders.Folder().Read("latin.xml"), latin1);

	// A document long enough to be asked along the way gives up at once.
	for (int i = 0; i < 2000; ++i)
		root->AppendChild(new Element("p"));
	std::string before;
	ASSERT_TRUE(source.RecoveryXML(&before));
	int asked = 0;
	std::string stopped = "untouched";
	EXPECT_FALSE(source.RecoveryXML(&stopped, [&] { return ++asked > 0; }));
	EXPECT_EQ(asked, 1);
	EXPECT_EQ(stopped, "untouched");
	// The copy after one given up holds nothing of it.
	std::string whole;
	EXPECT_TRUE(source.RecoveryXML(&whole, [&] { return false; }));
	EXPECT_NE(whole.find("cr\xE8me<p"), std::string::npos);
	EXPECT_EQ(whole, before);
}

TEST_F(XMLFileSourceTest, SaveAsWritesTheNewFileInTheEncodingAndFollowsIt)
{
	const std::string latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?><doc>caf\xE9</doc>";
	folders.Folder().Write("latin.xml", latin1);
	XMLFileSource source(folders.Folder().File("latin.xml").c_str(), false);
	source.GetDocument()->DocumentElement()->AppendChild(new Text("!"));
	std::string copy = folders.Folder().File("copy.xml");
	ASSERT_TRUE(source.SaveAs(copy));
	EXPECT_EQ(folders.Folder().Read("copy.xml"), "<?xml version='1.0' encoding='ISO-8859-1'?><doc>caf\xE9!</doc>");
	EXPECT_EQ(folders.Folder().Read("latin.xml"), latin1);
	EXPECT_EQ(Str(source.GetWindowTitle()), "copy.xml");
	EXPECT_EQ(Str(source.DocumentPath()), copy);
	// The next save goes to the new file, and a change another program
	// makes to it is noticed.
	source.GetDocument()->DocumentElement()->AppendChild(new Text("?"));
	EXPECT_TRUE(source.Save());
	EXPECT_EQ(folders.Folder().Read("copy.xml"), "<?xml version='1.0' encoding='ISO-8859-1'?><doc>caf\xE9!?</doc>");
	EXPECT_EQ(folders.Folder().Read("latin.xml"), latin1);
	folders.Folder().Write("copy.xml", "<doc>theirs, and longer</doc>");
	alerts.Answer(0);
	EXPECT_FALSE(source.Save());
	EXPECT_EQ(folders.Folder().Read("copy.xml"), "<doc>theirs, and longer</doc>");

	// A folder that cannot be written raises and changes nothing.
	EXPECT_THROW(source.SaveAs(folders.Folder().File("missing/where.xml")), OSException);
	EXPECT_EQ(Str(source.DocumentPath()), copy);
}
