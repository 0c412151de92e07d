#include "ProgramEnvironment.h"
#include "Xvfb.h"
#include "system/Preferences.h"
#include "tests/support/UserFolders.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The real program's windows on a private X server, as the desktop sees
// them: where new windows open, what their titles say, and where alerts
// belong.

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string dash = " \u2013 ";

std::string Trimmed(std::string text)
{
	while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
		text.pop_back();
	return text;
}

struct Geometry {
	int x = -1, y = -1, width = -1, height = -1;
};

int Field(const std::string& shell, const std::string& name)
{
	size_t at = shell.find("\n" + name + "=");
	if (at == std::string::npos)
		return -1;
	return std::atoi(shell.c_str() + at + name.size() + 2);
}

Geometry GeometryOf(const std::string& id)
{
	std::string shell = "\n" + RunCommand("xdotool getwindowgeometry --shell " + id);
	return {Field(shell, "X"), Field(shell, "Y"), Field(shell, "WIDTH"), Field(shell, "HEIGHT")};
}

// An X window id as xprop writes it.
std::string Hex(const std::string& decimal)
{
	char text[32];
	snprintf(text, sizeof(text), "0x%lx", std::strtoul(decimal.c_str(), nullptr, 10));
	return text;
}

const char* const page = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Page</title></head><body>\n"
						 "<h1>Notes</h1>\n<p>First paragraph of the page.</p>\n"
						 "<p>Second paragraph.</p>\n</body></html>\n";

// The program on files of its own, with the user's folders pointed at
// temporary ones.
class EditorWindows : public ProgramTest {
protected:
	EditorWindows() { program.UseQuietDesktop(); }
	void SetUp() override
	{
		if (!xvfb.Running())
			GTEST_SKIP() << "Xvfb could not be started";
		if (RunCommand("command -v xprop").empty())
			GTEST_SKIP() << "xprop (x11-utils) is not installed";
	}

	bool Start(const std::vector<std::string>& paths) { return StartOn(paths); }

	// A shown window by its whole title (a regular expression); empty
	// when none shows up within the limit.
	static std::string WindowId(const std::string& title, int seconds = 20)
	{
		return FindShownWindow(title, std::chrono::seconds(seconds));
	}
	static std::string TitleOf(const std::string& id) { return Trimmed(RunCommand("xdotool getwindowname " + id)); }
	static bool TitleBecomes(const std::string& id, const std::string& title)
	{
		return WaitFor([&] { return TitleOf(id) == title; }, 10s);
	}
};

}  // namespace

// Files open from the last to the first: "kept.xhtml" keeps its own frame,
// then "b.xhtml" opens at the default place and "a.xhtml" a title bar's
// height (24 px) further down and to the right, with the same size.
TEST_F(EditorWindows, NewWindowsCascadeAndAStoredFrameIsKept)
{
	files.Write("a.xhtml", page);
	files.Write("b.xhtml", page);
	files.Write("kept.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:twk=\"urn:x-tarnwick:window\" "
	                          "twk:wind-left=\"300\" twk:wind-top=\"200\" twk:wind-width=\"400\" "
	                          "twk:wind-height=\"300\"><head><title>Page</title></head>"
	                          "<body><p>A short page.</p></body></html>\n");
	ASSERT_TRUE(Start({files.File("a.xhtml"), files.File("b.xhtml"), files.File("kept.xhtml")}));
	std::string a = WindowId("a.xhtml" + dash + "Tarnwick");
	std::string b = WindowId("b.xhtml" + dash + "Tarnwick");
	std::string kept = WindowId("kept.xhtml" + dash + "Tarnwick");
	ASSERT_FALSE(a.empty() || b.empty() || kept.empty()) << "the three windows did not all appear";

	Geometry first = GeometryOf(b), second = GeometryOf(a), own = GeometryOf(kept);
	EXPECT_EQ(first.x, 40);
	EXPECT_EQ(first.y, 60);
	EXPECT_EQ(second.x, first.x + 24);
	EXPECT_EQ(second.y, first.y + 24);
	EXPECT_EQ(second.width, first.width);
	EXPECT_EQ(second.height, first.height);
	// The frame's right and bottom edges are pixels of the window.
	EXPECT_EQ(own.x, 300);
	EXPECT_EQ(own.y, 200);
	EXPECT_EQ(own.width, 401);
	EXPECT_EQ(own.height, 301);
}

// The default frame kept in the settings keeps its size on the desktop, and
// is narrowed to end 6 px before the screen's right edge when it reaches
// past it (the screen is 1024 px wide); its left edge stays.
TEST_F(EditorWindows, TheSavedDefaultFrameKeepsItsSizeAndIsNarrowedToTheScreen)
{
	struct Case {
		Rectangle saved;
		Geometry shown;
	} cases[] = {
		{Rectangle(700, 100, 1000, 420), {700, 100, 301, 321}},
		{Rectangle(600, 100, 1100, 420), {600, 100, 418, 321}},
	};
	files.Write("page.xhtml", page);
	for (const Case& c : cases) {
		{
			Preferences settings("Tarnwick II Prefs");
			settings.SetRectPref("defaultWindFrame", c.saved);
		}
		ASSERT_TRUE(Start({files.File("page.xhtml")}));
		std::string id = WindowId("page.xhtml" + dash + "Tarnwick");
		ASSERT_FALSE(id.empty()) << "the document's window did not appear";
		Geometry shown = GeometryOf(id);
		EXPECT_EQ(shown.x, c.shown.x) << c.saved.left;
		EXPECT_EQ(shown.y, c.shown.y) << c.saved.left;
		EXPECT_EQ(shown.width, c.shown.width) << c.saved.left;
		EXPECT_EQ(shown.height, c.shown.height) << c.saved.left;
		RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 ctrl+w");
		EXPECT_EQ(Ended(20s), 0) << "the program ends with its window";
	}
}

// The desktop title names the document and the program; a leading "*"
// marks unsaved changes and goes with a save, and with an undo back to
// what was saved.
TEST_F(EditorWindows, TheTitleNamesTheDocumentAndMarksUnsavedChanges)
{
	files.Write("notes.xhtml", page);
	ASSERT_TRUE(Start({files.File("notes.xhtml")}));
	const std::string clean = "notes.xhtml" + dash + "Tarnwick";
	const std::string dirty = "*" + clean;
	std::string id = WindowId(clean);
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	RunCommand("xdotool windowfocus --sync " + id);

	// Right of the second paragraph's last word (default frame and margins).
	RunCommand("xdotool mousemove --window " + id + " 420 215 click 1");
	RunCommand("xdotool type --delay 40 ' more'");
	EXPECT_TRUE(TitleBecomes(id, dirty)) << TitleOf(id);
	RunCommand("xdotool key --delay 60 ctrl+s");
	EXPECT_TRUE(TitleBecomes(id, clean)) << TitleOf(id);
	RunCommand("xdotool key --delay 60 Return");
	EXPECT_TRUE(TitleBecomes(id, dirty)) << TitleOf(id);
	RunCommand("xdotool key --delay 60 ctrl+z");
	EXPECT_TRUE(TitleBecomes(id, clean)) << TitleOf(id);
	RunCommand("xdotool key --delay 60 ctrl+shift+z");
	EXPECT_TRUE(TitleBecomes(id, dirty)) << "redo brings the change back: " << TitleOf(id);
}

// The question before a window with unsaved changes closes carries the
// program's name, is transient for that window and modal, and stands over
// its middle; it holds up that window alone: another one still takes
// clicks and keys.
TEST_F(EditorWindows, AnAlertIsTitledWithTheProgramAndBelongsToItsWindow)
{
	files.Write("notes.xhtml", page);
	std::string other(page);
	other.replace(other.find("<html "), 6,
	              "<html xmlns:twk=\"urn:x-tarnwick:window\" twk:wind-left=\"440\" "
	              "twk:wind-top=\"100\" twk:wind-width=\"580\" twk:wind-height=\"600\" ");
	files.Write("other.xhtml", other);
	ASSERT_TRUE(Start({files.File("notes.xhtml"), files.File("other.xhtml")}));
	std::string id = WindowId("notes.xhtml" + dash + "Tarnwick");
	std::string otherId = WindowId("other.xhtml" + dash + "Tarnwick");
	ASSERT_FALSE(id.empty() || otherId.empty()) << "the documents' windows did not appear";
	RunCommand("xdotool windowfocus --sync " + id);
	// Right of the second paragraph's last word (default margins).
	RunCommand("xdotool mousemove --window " + id + " 420 215 click 1");
	RunCommand("xdotool type --delay 40 ' more'");
	ASSERT_TRUE(TitleBecomes(id, "*notes.xhtml" + dash + "Tarnwick")) << TitleOf(id);
	RunCommand("xdotool key --delay 60 ctrl+w");

	std::string question = WindowId("Tarnwick");
	ASSERT_FALSE(question.empty()) << "closing with unsaved changes asked nothing";
	std::string transient = RunCommand("xprop -id " + question + " WM_TRANSIENT_FOR");
	EXPECT_NE(transient.find("window id # " + Hex(id)), std::string::npos) << transient << " window " << Hex(id);
	std::string state = RunCommand("xprop -id " + question + " _NET_WM_STATE");
	EXPECT_NE(state.find("_NET_WM_STATE_MODAL"), std::string::npos) << state;
	Geometry window = GeometryOf(id), alert = GeometryOf(question);
	EXPECT_NEAR(alert.x + alert.width / 2, window.x + window.width / 2, 2);
	EXPECT_NEAR(alert.y + alert.height / 2, window.y + window.height / 2, 2);

	RunCommand("xdotool windowfocus --sync " + otherId);
	RunCommand("xdotool mousemove --window " + otherId + " 420 215 click 1");
	RunCommand("xdotool type --delay 40 ' too'");
	EXPECT_TRUE(TitleBecomes(otherId, "*other.xhtml" + dash + "Tarnwick")) << "the other window took no keys";

	// Escape keeps the window; "Don't Save" lets it go.
	RunCommand("xdotool windowfocus --sync " + question + " key Escape");
	EXPECT_TRUE(WaitFor([&] { return WindowId("Tarnwick", 1).empty(); }, 10s)) << "Escape answers the question";
	RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 ctrl+w");
	question = WindowId("Tarnwick");
	ASSERT_FALSE(question.empty()) << "closing again asked nothing";
	RunCommand("xdotool windowfocus --sync " + question + " key d");
	EXPECT_TRUE(WaitFor([&] { return WindowId("\\*?notes.xhtml" + dash + "Tarnwick", 1).empty(); }, 10s))
		<< "Don\u2019t Save closes the window";
}

// A file that is not there is reported before any window opens: the alert
// has no window to belong to.
TEST_F(EditorWindows, AnAlertBeforeAnyWindowStandsFree)
{
	ASSERT_TRUE(Start({files.File("missing.xhtml")}));
	std::string error = WindowId("Tarnwick");
	ASSERT_FALSE(error.empty()) << "the missing file was not reported";
	std::string free = RunCommand("xprop -id " + error + " WM_TRANSIENT_FOR");
	EXPECT_NE(free.find("not found"), std::string::npos) << free;
}
