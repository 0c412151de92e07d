#include "ProgramEnvironment.h"
#include "Xvfb.h"
#include "tests/support/UserFolders.h"
#include "tests/support/ReadText.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The real program on a private X server, driven by xdotool as a user
// would: it opens a document, is edited, saves it with the window's frame,
// asks before a window with unsaved changes closes, and ends with its last
// window.

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Looks for a shown window by its whole title; empty when none shows up
// within the limit.
std::string WindowId(const std::string& title, int seconds = 20)
{
	return FindShownWindow(title, std::chrono::seconds(seconds));
}

// The program on one document of its own, with the user's folders pointed
// at temporary ones.
class Editor : public ProgramTest {
protected:
	Editor() { program.UseQuietDesktop(); }

	// Starts the program on the file; answers its window, or empty.
	std::string Start(const std::string& path, const std::string& title)
	{
		if (!StartOn({path}))
			return std::string();
		return WindowId(title);
	}
};

}  // namespace

TEST_F(Editor, SavesTheWindowFrameIntoTheDocumentAndEndsWithItsLastWindow)
{
	if (!xvfb.Running())
		GTEST_SKIP() << "Xvfb could not be started";
	std::string body;
	for (int i = 0; i < 40; i++)
		body += "<p>Paragraph " + std::to_string(i) + " of a page long enough to scroll.</p>\n";
	files.Write("page.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Page</title></head><body>\n" +
	                              body + "</body></html>\n");
	std::string path = files.File("page.xhtml");

	std::string id = Start(path, "page.xhtml – Tarnwick");
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	RunCommand("xdotool windowmove --sync " + id + " 130 90");
	RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 Next Next Home");
	RunCommand("xdotool key --delay 60 ctrl+s ctrl+w");
	EXPECT_EQ(Ended(20s), 0) << "the program ends with its last window";

	std::string saved = ReadWhole(path);
	EXPECT_NE(saved.find("xmlns:twk=\"urn:x-tarnwick:window\""), std::string::npos) << saved;
	EXPECT_NE(saved.find("twk:wind-left=\"130\""), std::string::npos) << saved;
	EXPECT_NE(saved.find("twk:wind-top=\"90\""), std::string::npos) << saved;
	EXPECT_NE(saved.find("twk:wind-width=\""), std::string::npos) << saved;
	EXPECT_NE(saved.find("twk:h-margin=\"60\""), std::string::npos) << saved;
	EXPECT_NE(saved.find("<p>Paragraph 39 of a page long enough to scroll.</p>"), std::string::npos) << saved;
}

TEST_F(Editor, TheMenuControlShowsTheMenuAndAClickOnAnItemRunsIt)
{
	if (!xvfb.Running())
		GTEST_SKIP() << "Xvfb could not be started";
	files.Write("page.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Page</title></head>"
	                          "<body><p>A short page.</p></body></html>\n");
	std::string path = files.File("page.xhtml");
	std::string id = Start(path, "page.xhtml – Tarnwick");
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	std::string geometry = RunCommand("xdotool getwindowgeometry --shell " + id);
	size_t at = geometry.find("WIDTH=");
	ASSERT_NE(at, std::string::npos) << geometry;
	int width = std::atoi(geometry.c_str() + at + 6);

	// The menu control is a ring 10 px in from the right edge and 30 down.
	// The menu hangs from its bottom and opens to the left; its first item,
	// "New document", spans the menu's width just inside the balloon's top.
	std::string control = std::to_string(width - 16) + " 36";
	std::string firstItem = std::to_string(width - 36) + " 70";
	RunCommand("xdotool mousemove --window " + id + " " + control + " sleep 0.3 click 1 sleep 0.5");
	RunCommand("xdotool mousemove --window " + id + " " + firstItem + " sleep 0.3 click 1");
	std::string created = WindowId("New Document – Tarnwick", 10);
	EXPECT_FALSE(created.empty()) << "the item opened a new document";

	if (!created.empty())
		RunCommand("xdotool windowfocus --sync " + created + " key ctrl+w");
	RunCommand("xdotool windowfocus --sync " + id + " key ctrl+w");
	EXPECT_EQ(Ended(20s), 0) << "the program ends with its last window";
}

// A user clicks after the last word of a paragraph, types, splits off a new
// paragraph, takes back what he typed there and saves; then types again and
// closes the window, keeps it once at the question and then lets it go
// without saving.
TEST_F(Editor, TypesSavesAndAsksBeforeClosingWithUnsavedChanges)
{
	if (!xvfb.Running())
		GTEST_SKIP() << "Xvfb could not be started";
	const std::string head = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Page</title></head><body>\n"
							 "<h1>Notes</h1>\n<p>First paragraph of the page.</p>\n";
	files.Write("notes.xhtml", head + "<p>Second paragraph.</p>\n</body></html>\n");
	std::string path = files.File("notes.xhtml");
	std::string id = Start(path, "notes.xhtml – Tarnwick");
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	RunCommand("xdotool windowmove --sync " + id + " 40 60");
	RunCommand("xdotool windowfocus --sync " + id);

	// Well to the right of the short last line of the second paragraph, in
	// the window's default frame and margins: the caret lands at its end.
	RunCommand("xdotool mousemove --window " + id + " 420 215 click 1");
	RunCommand("xdotool type --delay 40 \" It's done.\"");
	RunCommand("xdotool key --delay 60 Return");
	RunCommand("xdotool type --delay 40 \"More\"");
	RunCommand("xdotool key --delay 60 ctrl+z ctrl+s");
	// The new paragraph stays; only the word typed into it is taken back.
	// The apostrophe, shown curly, is saved as the plain one (escaped), and
	// the white space after the root goes.
	const std::string expected = head + "<p>Second paragraph. It&apos;s done.</p><p></p>\n</body></html>";
	EXPECT_TRUE(WaitFor([&] { return ReadWhole(path) == expected; }, 20s)) << ReadWhole(path);

	RunCommand("xdotool type --delay 40 \"Gone\"");
	RunCommand("xdotool key --delay 60 ctrl+w");
	std::string question = WindowId("Tarnwick");
	ASSERT_FALSE(question.empty()) << "closing with unsaved changes asked nothing";
	// The buttons share the bottom row in equal widths: Cancel, Don't Save,
	// Save.
	auto press = [&](const std::string& window, int third) {
		std::string geometry = RunCommand("xdotool getwindowgeometry --shell " + window);
		int width = 0, height = 0;
		size_t w = geometry.find("WIDTH="), h = geometry.find("HEIGHT=");
		if (w != std::string::npos)
			width = atoi(geometry.c_str() + w + 6);
		if (h != std::string::npos)
			height = atoi(geometry.c_str() + h + 7);
		RunCommand("xdotool mousemove --window " + window + " " + std::to_string(width * (2 * third + 1) / 6) + " " +
		           std::to_string(height - 16) + " click 1");
	};
	press(question, 0);
	EXPECT_TRUE(WaitFor([&] { return RunCommand("xdotool search --onlyvisible --name '^Tarnwick$'").empty(); }, 20s))
		<< "Cancel takes the question away";
	EXPECT_LT(Ended(1s), 0) << "Cancel keeps the window";
	EXPECT_FALSE(WindowId("\\*notes.xhtml – Tarnwick", 5).empty()) << "Cancel keeps the window";

	RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 ctrl+w");
	question = WindowId("Tarnwick");
	ASSERT_FALSE(question.empty()) << "closing again asked nothing";
	press(question, 1);
	EXPECT_EQ(Ended(20s), 0) << "Don\u2019t Save closes the last window and the program ends";
	EXPECT_EQ(ReadWhole(path), expected) << "the file keeps the saved text";
}

// Shift+Ctrl+S shows the desktop's file chooser in the file's folder; the
// name typed there gets a copy, and the window follows it.
TEST_F(Editor, SaveAsWritesACopyNamedInTheFileChooser)
{
	if (!xvfb.Running())
		GTEST_SKIP() << "Xvfb could not be started";
	files.Write("page.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Page</title></head>"
	                          "<body><p>Kept in a copy.</p></body></html>\n");
	std::string id = Start(files.File("page.xhtml"), "page.xhtml – Tarnwick");
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 ctrl+shift+s");
	std::string chooser = WindowId("Save As");
	ASSERT_FALSE(chooser.empty()) << "no file chooser";
	// The name field has the file's name selected: typing replaces it.
	RunCommand("xdotool windowfocus --sync " + chooser + " key --delay 60 ctrl+a");
	RunCommand("xdotool type --delay 40 copy.xhtml");
	RunCommand("xdotool key --delay 60 Return");
	EXPECT_TRUE(
		WaitFor([&] { return ReadWhole(files.File("copy.xhtml")).find("Kept in a copy.") != std::string::npos; }, 20s))
		<< "no copy written";
	EXPECT_FALSE(WindowId("copy.xhtml – Tarnwick").empty()) << "the window follows the copy";
	EXPECT_EQ(ReadWhole(files.File("page.xhtml")).find("twk:"), std::string::npos) << "the first file is untouched";
	RunCommand("xdotool key --delay 60 ctrl+w");
	EXPECT_EQ(Ended(20s), 0);
}

// Ctrl+P shows the desktop's print dialog; printing to a file there writes
// the document's pages as a PDF named after it, in the folder the program
// runs in, and the window goes on.
TEST_F(Editor, CtrlPPrintsThroughThePrintDialog)
{
	if (!xvfb.Running())
		GTEST_SKIP() << "Xvfb could not be started";
	ASSERT_EQ(access("/usr/bin/pdftotext", X_OK), 0) << "pdftotext (poppler-utils) reads the printed file";
	files.Write("page.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Page</title></head>"
	                          "<body><p>Printed from the window.</p><p></p></body></html>\n");
	ASSERT_TRUE(StartOn({files.File("page.xhtml")}, files.Path()));
	std::string id = WindowId("page.xhtml \u2013 Tarnwick");
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 ctrl+p");
	std::string dialog = WindowId("Print");
	ASSERT_FALSE(dialog.empty()) << "no print dialog";
	// The first printer of the list is the one that prints to a file.
	RunCommand("xdotool windowfocus --sync " + dialog + " key --delay 100 Down");
	RunCommand("xdotool key --delay 100 alt+p");
	std::string pdf = files.File("page.pdf");
	auto text = [&] {
		FILE* pipe = popen(("pdftotext '" + pdf + "' - 2>/dev/null").c_str(), "r");
		std::string read;
		char buffer[1024];
		for (size_t got; pipe && (got = fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
			read.append(buffer, got);
		if (pipe)
			pclose(pipe);
		return read;
	};
	EXPECT_TRUE(WaitFor([&] { return text().find("Page 1 of 1") != std::string::npos; }, 20s)) << "nothing printed";
	std::string printed = text();
	EXPECT_NE(printed.find("Printed from the window."), std::string::npos) << printed;
	EXPECT_EQ(printed.find("Type here"), std::string::npos) << "a placeholder was printed: " << printed;
	RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 ctrl+w");
	EXPECT_EQ(Ended(20s), 0) << "the window closes as ever after printing";
}
