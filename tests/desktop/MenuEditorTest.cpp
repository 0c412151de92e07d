#include "PixelProgramTest.h"
#include "Xvfb.h"
#include "tests/support/UserFolders.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The window's pop-up menu in the real program on a private X server: the
// menu seen in the window's pixels (read back with xwd), an item clicked
// with xdotool, and what the item did.

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The balloon's border: translucent green over the page's white.
bool IsBorderGreen(uint32_t rgb)
{
	int r = Red(rgb), g = Green(rgb), b = Blue(rgb);
	return g >= 200 && r >= 90 && r <= 180 && b >= 90 && b <= 180;
}

// The menu control's ring at full strength, with the pointer on it.
bool IsRingGreen(uint32_t rgb)
{
	return Green(rgb) >= 200 && Red(rgb) < 60 && Blue(rgb) < 60;
}

int GeometryField(const std::string& shell, const std::string& name)
{
	size_t at = shell.find(name + "=");
	return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + name.size() + 1);
}

class MenuOnTheDesktop : public PixelProgramTest {
protected:
	static std::string FindWindow(const std::string& title) { return FindShownWindow(title, std::chrono::seconds(15)); }
	// Ends the program as the user would, with Ctrl+W in each window.
	int CloseAll(const std::vector<std::string>& ids)
	{
		for (const std::string& id : ids)
			RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 ctrl+w");
		return Ended(15s);
	}
};

}  // namespace

TEST_F(MenuOnTheDesktop, AClickOnTheControlShowsTheMenuAndItsSaveWindowPositionItemKeepsTheFrame)
{
	files.Write("page.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:twk=\"urn:x-tarnwick:window\" "
	                          "twk:wind-left=\"40\" twk:wind-top=\"40\" twk:wind-width=\"480\" "
	                          "twk:wind-height=\"440\" twk:h-margin=\"40\" twk:v-margin=\"40\"><head><title>Page"
	                          "</title></head><body><p>A short page.</p></body></html>\n");
	std::string id = Start(files.File("page.xhtml"), "page.xhtml – Tarnwick");
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	RunCommand("xdotool windowmove --sync " + id + " 150 120");
	std::string geometry = RunCommand("xdotool getwindowgeometry --shell " + id);
	ASSERT_EQ(GeometryField(geometry, "X"), 150) << geometry;
	// The frame's right edge is a pixel of the window: 481 pixels across.
	int width = GeometryField(geometry, "WIDTH") - 1;
	ASSERT_EQ(width, 480) << geometry;

	// The control is a ring whose box ends 10 px in from the right edge
	// and starts 30 px down, 12 px across; the menu hangs below it, to
	// its left: right of its text at width - 31, its top at 63.
	int ringX = width - 16, ringY = 36;
	auto ringShown = [&](const WindowPixels& p) { return Count(p, ringX - 9, 27, ringX + 9, 45, IsRingGreen) > 20; };
	auto menuShown = [&](const WindowPixels& p) {
		return Count(p, width - 260, 48, width - 26, p.height - 1, IsBorderGreen) > 200;
	};
	RunCommand("xdotool mousemove --window " + id + " " + std::to_string(ringX) + " " + std::to_string(ringY));
	ASSERT_TRUE(WaitForPixels(id, ringShown)) << "the ring under the pointer " << problem;
	EXPECT_FALSE(menuShown(pixels)) << "no menu before the click";

	RunCommand("xdotool click 1");
	ASSERT_TRUE(WaitForPixels(id, menuShown)) << "the balloon's border " << problem;
	EXPECT_FALSE(ringShown(pixels)) << "the control is hidden while the menu is shown";

	// The items' lines of text, top to bottom: New document, New message,
	// Open, Save, Save as, Print, Undo, Redo, Cut, Copy, Paste, Find, Find next,
	// Find previous, Replace, Save window position, Close.
	std::vector<std::pair<int, int>> lines;
	int textLeft = width - 170, textRight = width - 32;
	for (int y = 60; y < pixels.height; y++) {
		bool text = Count(pixels, textLeft, y, textRight, y, IsText) > 0;
		if (text && (lines.empty() || lines.back().second != y - 1))
			lines.push_back({y, y});
		else if (text)
			lines.back().second = y;
	}
	ASSERT_EQ(lines.size(), 17u) << "the menu's items";
	// On a document just opened Save and Undo are greyed, New document and
	// Close are not: the darkest pixel of a greyed line is light grey.
	auto darkest = [&](const std::pair<int, int>& line) {
		int least = 255;
		for (int y = line.first; y <= line.second; y++) {
			for (int x = textLeft; x <= textRight; x++) {
				uint32_t rgb = pixels.At(x, y);
				least = std::min({least, Red(rgb), Green(rgb), Blue(rgb)});
			}
		}
		return least;
	};
	EXPECT_LT(darkest(lines[0]), 100) << "New document";
	EXPECT_GT(darkest(lines[3]), 130) << "Save";
	EXPECT_LT(darkest(lines[4]), 100) << "Save as";
	EXPECT_LT(darkest(lines[5]), 100) << "Print";
	EXPECT_GT(darkest(lines[6]), 130) << "Undo";
	EXPECT_LT(darkest(lines.back()), 100) << "Close";
	int itemY = (lines[lines.size() - 2].first + lines[lines.size() - 2].second) / 2;
	RunCommand("xdotool mousemove --window " + id + " " + std::to_string(width - 100) + " " + std::to_string(itemY) +
	           " sleep 0.3 click 1");
	EXPECT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return !menuShown(p); })) << "the item hides the menu";

	// The item wrote the frame and margins for new windows into the
	// settings, and a new document (Ctrl+N, a key of the menu document)
	// opens in that frame.
	std::string settings = folders.Home() + "/.config/tarnwick/Tarnwick II Prefs";
	for (int i = 0; i < 100 && ReadWhole(settings).find("defaultWindFrame") == std::string::npos; i++)
		std::this_thread::sleep_for(100ms);
	EXPECT_NE(ReadWhole(settings).find("defaultWindFrame"), std::string::npos) << settings;
	RunCommand("xdotool windowfocus --sync " + id + " key ctrl+n");
	std::string created = FindWindow("New Document – Tarnwick");
	ASSERT_FALSE(created.empty()) << "Ctrl+N opened no new document";
	std::string frame = RunCommand("xdotool getwindowgeometry --shell " + created);
	for (const char* field : {"X", "Y", "WIDTH", "HEIGHT"})
		EXPECT_EQ(GeometryField(frame, field), GeometryField(geometry, field)) << field << "\n" << frame << geometry;

	EXPECT_EQ(CloseAll({created, id}), 0) << "the program ends with its last window";
}
