#include "PixelProgramTest.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

// Drag and drop in the real program on a private X server: a word double-
// clicked with xdotool, dragged with the button held to another paragraph,
// and the moved word saved.

namespace {

using namespace std::chrono_literals;

class DragOnTheDesktop : public PixelProgramTest {
protected:
	void SetUp() override
	{
		PixelProgramTest::SetUp();
		program.UseQuietDesktop();
	}
	void TearDown() override
	{
		if (partner > 0)
			kill(partner, SIGTERM);
	}

	// Waits until the test finds what it waits for, ten seconds at most.
	static bool Eventually(const std::function<bool()>& reached)
	{
		for (int i = 0; i < 100; i++) {
			if (reached())
				return true;
			std::this_thread::sleep_for(100ms);
		}
		return reached();
	}

	// Starts the second program with its entry's text and the text its
	// label offers, its window at 600,40 on the screen; answers the
	// window's id, or empty.
	std::string StartPartner(const std::string& entryFile, const std::string& text, const std::string& offered)
	{
		std::string started = RunCommand(std::string(DRAG_PARTNER) + " '" + entryFile + "' '" + text + "' '" + offered +
		                                 "' >/dev/null 2>&1 & echo $!");
		partner = (pid_t) atoi(started.c_str());
		std::string other = FindShownWindow("Drag partner", 20s);
		if (!other.empty())
			RunCommand("xdotool windowmove --sync " + other + " 600 40");
		return other;
	}

	pid_t partner = 0;
};

const std::string page =
	"<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:twk=\"urn:x-tarnwick:window\" twk:wind-left=\"40\" "
	"twk:wind-top=\"40\" twk:wind-width=\"500\" twk:wind-height=\"400\" twk:h-margin=\"40\" "
	"twk:v-margin=\"40\"><body>\n<p>judge my vow.</p>\n<p>Pack my box with five dozen jugs.</p>\n"
	"</body></html>\n";

}  // namespace

TEST_F(DragOnTheDesktop, AWordDraggedToAnotherParagraphMovesThereAndIsSaved)
{
	// The window's frame and margins are the page's own: "box" starts at
	// view x 173 on the second paragraph's line, around y 80; the first
	// paragraph's "my" ends at x 172 on its line, around y 49.
	files.Write("page.xhtml", page);
	std::string path = files.File("page.xhtml");
	std::string id = Start(path, "page.xhtml – Tarnwick");
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	RunCommand("xdotool windowfocus --sync " + id);

	// A caret before "box", then a double click on it selects the word.
	RunCommand("xdotool mousemove --window " + id +
	           " 173 80 click 1 sleep 0.6 click --repeat 2 --delay 80 1 sleep 0.6");
	// The drop arrow loops from the top of "box" up over the first line
	// and down onto the drop point: its pixels lie above the selection, in
	// the box the arrow's colour is counted in.
	auto arrowPixels = [](const WindowPixels& p) { return Count(p, 165, 26, 200, 68, IsArrowBlue); };
	ASSERT_TRUE(WaitForPixels(
		id, [&](const WindowPixels& p) { return CountBlue(p, 165, 70, 200, 90) > 40; }, "selected.xwd"))
		<< "the word was not selected " << problem;
	EXPECT_EQ(arrowPixels(pixels), 0) << "an arrow before the drag started";

	// Pressed on the word and moved, the button held, onto the space after
	// the first paragraph's "my"; the arrow is there while the button is
	// still down.
	RunCommand("xdotool mousemove --window " + id + " 187 80 sleep 0.3 mousedown 1 sleep 0.3 mousemove --window " + id +
	           " 182 70 sleep 0.3 mousemove --window " + id + " 176 55 sleep 0.3 mousemove --window " + id +
	           " 172 49 sleep 0.5");
	EXPECT_TRUE(WaitForPixels(
		id, [&](const WindowPixels& p) { return arrowPixels(p) > 40; }, "dragging.xwd"))
		<< "no arrow in the window while dragging (" << arrowPixels(pixels) << " pixels of its colour) " << problem;
	RunCommand("xdotool mouseup 1 sleep 0.5");

	RunCommand("xdotool key --delay 60 ctrl+s");
	bool saved = false;
	for (int i = 0; i < 100 && !saved; i++) {
		std::string text = ReadWhole(path);
		saved = text.find("<p>judge my box vow.</p>") != std::string::npos &&
		        text.find("<p>Pack my with five dozen jugs.</p>") != std::string::npos;
		if (!saved)
			std::this_thread::sleep_for(100ms);
	}
	EXPECT_TRUE(saved) << ReadWhole(path);

	RunCommand("xdotool key --delay 60 ctrl+w");
	EXPECT_EQ(Ended(15s), 0) << "the program ends with its last window";
}

// A second GTK program's entry, at 600,40 on the screen: "box" dragged out
// of the window onto the entry is offered to it as text and goes into it.
TEST_F(DragOnTheDesktop, AWordDraggedOutOfTheWindowGoesIntoAnotherProgram)
{
	files.Write("page.xhtml", page);
	std::string path = files.File("page.xhtml");
	std::string entryFile = files.File("entry.txt");
	std::string id = Start(path, "page.xhtml – Tarnwick");
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	std::string other = StartPartner(entryFile, "Sphinx", "quartz");
	ASSERT_FALSE(other.empty()) << "the second program's window did not appear";

	// "box" double-clicked and dragged out of the window onto the entry.
	RunCommand("xdotool mousemove --window " + id +
	           " 173 80 click 1 sleep 0.6 click --repeat 2 --delay 80 1 sleep 0.6");
	RunCommand("xdotool mousemove --window " + id + " 187 80 sleep 0.3 mousedown 1 sleep 0.3 mousemove --window " + id +
	           " 300 80 sleep 0.3 mousemove --window " + id + " 520 60 sleep 0.3 mousemove --window " + other +
	           " 30 20 sleep 0.3 mousemove --window " + other + " 60 20 sleep 0.5 mouseup 1 sleep 0.5");
	EXPECT_TRUE(Eventually([&] { return ReadWhole(entryFile).find("box") != std::string::npos; }))
		<< ReadWhole(entryFile);
}

// The second program's label, below its entry, offers "Sphinx of black
// quartz, " to drags started on it: dragged into the window and dropped
// before the first paragraph's "judge", it goes in there as another
// program's text and is saved.
TEST_F(DragOnTheDesktop, TextDraggedFromAnotherProgramGoesInAtTheDropPoint)
{
	files.Write("page.xhtml", page);
	std::string path = files.File("page.xhtml");
	std::string id = Start(path, "page.xhtml – Tarnwick");
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	std::string other = StartPartner(files.File("entry.txt"), "Sphinx", "Sphinx of black quartz, ");
	ASSERT_FALSE(other.empty()) << "the second program's window did not appear";

	// Pressed on the label and moved past the desktop's drag threshold in
	// steps, the button held, then over the window and onto the drop point.
	RunCommand("xdotool mousemove --window " + other + " 120 54 sleep 0.3 mousedown 1 sleep 0.3 mousemove --window " +
	           other + " 126 54 sleep 0.2 mousemove --window " + other + " 134 54 sleep 0.2 mousemove --window " +
	           other + " 150 54 sleep 0.3 mousemove --window " + id + " 300 60 sleep 0.3 mousemove --window " + id +
	           " 104 52 sleep 0.3 mousemove --window " + id + " 101 49 sleep 0.5 mouseup 1 sleep 0.5");
	RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 ctrl+s");
	bool saved = false;
	for (int i = 0; i < 100 && !saved; i++) {
		saved = ReadWhole(path).find("<p>Sphinx of black quartz, judge my vow.</p>") != std::string::npos;
		if (!saved)
			std::this_thread::sleep_for(100ms);
	}
	EXPECT_TRUE(saved) << ReadWhole(path);
}
