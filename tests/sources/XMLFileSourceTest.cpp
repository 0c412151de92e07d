#include "sources/XMLFileSource.h"

#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/InvalidXMLException.h"
#include "dom/NotXMLException.h"
#include "dom/Text.h"
#include "foundation/OSException.h"
#include "tests/support/RecordingAlerts.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <csignal>
#include <unistd.h>

namespace {

const char* noTitleAlert = "You'll need to give your document a title before you can save it.";
const char* takenAlert = "There's already a document with that title.  You'll have to change the title before saving.";

std::string Str(string_slice s)
{
	return std::string(s.begin(), s.length());
}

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
	folders.Folder().Write("latin.xml", "<?xml version='1.0' encoding='ISO-8859-1'?>\n<doc>caf\xE9 <a x>\xE9t\xE9</a></doc>");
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
		EXPECT_EQ(e.ForFile("note.txt"), "\"note.txt\" can't be opened: it isn't an XML document (it doesn't start with an element).");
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
	EXPECT_EQ(folders.Folder().Read("latin.xml"), "<?xml version='1.0' encoding='ISO-8859-1'?><doc>caf\xE9 cr\xE8me &#8364;</doc>");

	// A name the encoding cannot hold cannot be written at all: the save
	// fails and the file stays as it was.
	root->AppendChild(new Element("\xE2\x82\xAC"));
	EXPECT_THROW(source.Save(), OSException);
	EXPECT_EQ(folders.Folder().Read("latin.xml"), "<?xml version='1.0' encoding='ISO-8859-1'?><doc>caf\xE9 cr\xE8me &#8364;</doc>");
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

TEST_F(XMLFileSourceTest, FirstSaveUsesTheTitleInsideHead)
{
	auto source = OpenNew("<html><head><title>Trip notes</title></head><body/></html>");
	source->Save();
	EXPECT_TRUE(alerts.alerts.empty());
	std::string saved = Documents() + "Trip notes";
	ASSERT_TRUE(std::filesystem::exists(saved));
	EXPECT_EQ(folders.Folder().Read("Documents/Trip notes"), "<html><head><title>Trip notes</title></head><body/></html>");
	EXPECT_EQ(Str(source->GetWindowTitle()), "Trip notes");
	if (HasUserAttributes(folders.Folder())) {
		EXPECT_EQ(MimeType(saved), "application/xml");  // "text/xml" under its Linux name
	}
}

TEST_F(XMLFileSourceTest, FirstSaveWithoutATitleWritesNothing)
{
	for (const char* xml : {"<doc/>", "<doc><title></title></doc>", "<doc><head><p>x</p></head></doc>", "<!-- no root -->"}) {
		auto source = OpenNew(xml);
		source->Save();
		EXPECT_EQ(Str(source->GetWindowTitle()), "New Document") << xml;
	}
	EXPECT_EQ(AlertTexts(), std::vector<std::string>(4, noTitleAlert));
	EXPECT_TRUE(!std::filesystem::exists(Documents()) || std::filesystem::is_empty(Documents()));
}

TEST_F(XMLFileSourceTest, ATakenTitleIsRefusedAndCheckedAgainNextTime)
{
	std::filesystem::create_directories(Documents());
	folders.Folder().Write("Documents/Letter", "precious");
	auto source = OpenNew("<doc><title>Letter</title></doc>");
	source->Save();
	EXPECT_EQ(AlertTexts(), std::vector<std::string>{takenAlert});
	EXPECT_EQ(folders.Folder().Read("Documents/Letter"), "precious");
	EXPECT_EQ(Str(source->GetWindowTitle()), "New Document");

	std::filesystem::remove(Documents() + "Letter");
	source->Save();
	EXPECT_EQ(alerts.alerts.size(), 1u);
	EXPECT_EQ(folders.Folder().Read("Documents/Letter"), "<doc><title>Letter</title></doc>");
}

TEST_F(XMLFileSourceTest, TitlesCannotWriteOutsideTheDocumentsFolder)
{
	auto escaping = OpenNew("<doc><title>../escape</title></doc>");
	escaping->Save();
	EXPECT_FALSE(std::filesystem::exists(folders.Home() + "/escape"));
	EXPECT_TRUE(std::filesystem::exists(Documents() + "..\\escape"));
	EXPECT_EQ(Str(escaping->GetWindowTitle()), "..\\escape");

	for (const char* title : {".", ".."}) {
		auto source = OpenNew(std::string("<doc><title>") + title + "</title></doc>");
		source->Save();
		EXPECT_EQ(Str(source->GetWindowTitle()), "New Document") << title;
	}
	EXPECT_EQ(AlertTexts(), std::vector<std::string>(2, takenAlert));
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
