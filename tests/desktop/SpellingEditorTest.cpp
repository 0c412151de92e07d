#include "PixelProgramTest.h"
#include "Xvfb.h"
#include "tests/support/ReadText.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Spelling in the real program on a private X server: a misspelled word
// typed into the window gets its wave (seen in the window's pixels, read
// back with xwd), and the menu opened with the caret in it offers the
// suggestion first, which replaces the word.

namespace {

using namespace std::chrono_literals;

bool IsWaveRed(uint32_t rgb)
{
	return Red(rgb) >= 170 && Green(rgb) <= 110 && Blue(rgb) <= 110;
}

bool IsBorderGreen(uint32_t rgb)
{
	int r = Red(rgb), g = Green(rgb), b = Blue(rgb);
	return g >= 200 && r >= 90 && r <= 180 && b >= 90 && b <= 180;
}

class SpellingOnTheDesktop : public PixelProgramTest {};

}  // namespace

TEST_F(SpellingOnTheDesktop, ATypedMisspelledWordIsUnderlinedAndTheMenuOffersItsSuggestion)
{
	const std::string head = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Page</title></head><body>\n"
							 "<h1>Notes</h1>\n<p>First paragraph of the page.</p>\n";
	files.Write("notes.xhtml", head + "<p>Second paragraph.</p>\n</body></html>\n");
	std::string path = files.File("notes.xhtml");
	std::string id = Start(path, "notes.xhtml – Tarnwick");
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	RunCommand("xdotool windowmove --sync " + id + " 40 60");
	RunCommand("xdotool windowfocus --sync " + id);
	std::string geometry = RunCommand("xdotool getwindowgeometry --shell " + id);
	size_t at = geometry.find("WIDTH=");
	ASSERT_NE(at, std::string::npos) << geometry;
	int width = std::atoi(geometry.c_str() + at + 6) - 1;

	auto waves = [&](const WindowPixels& p) { return Count(p, 0, 0, p.width - 1, p.height - 1, IsWaveRed); };
	ASSERT_TRUE(
		WaitForPixels(id, [&](const WindowPixels& p) { return Count(p, 0, 60, p.width - 1, 240, IsText) > 200; }))
		<< "the page's text " << problem;
	EXPECT_EQ(waves(pixels), 0) << "a page spelled right has no wave";

	// Right of the short last line of the second paragraph, in the default
	// frame and margins: the caret lands at its end.
	RunCommand("xdotool mousemove --window " + id + " 420 215 click 1");
	// The word being typed is marked once the caret has left it.
	RunCommand("xdotool type --delay 40 \" Its mistaks\"");
	// Time for the last key's frame, then one reading.
	std::this_thread::sleep_for(500ms);
	ASSERT_TRUE(WaitForPixels(id, [](const WindowPixels&) { return true; })) << problem;
	EXPECT_EQ(waves(pixels), 0) << "no wave while the word is typed";
	RunCommand("xdotool type --delay 40 \" and\"");
	ASSERT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return waves(p) >= 20; }))
		<< "the typed word's wave " << problem;

	// With the caret back in the word (six characters back: "mistak|s and")
	// the menu's first item is the suggestion.
	RunCommand("xdotool key --delay 60 Left Left Left Left Left Left");
	int ringX = width - 16, ringY = 36;
	auto menuShown = [&](const WindowPixels& p) {
		return Count(p, width - 260, 48, width - 26, p.height - 1, IsBorderGreen) > 200;
	};
	RunCommand("xdotool mousemove --window " + id + " " + std::to_string(ringX) + " " + std::to_string(ringY) +
	           " sleep 0.3 click 1");
	ASSERT_TRUE(WaitForPixels(id, menuShown)) << "the balloon's border " << problem;
	std::vector<std::pair<int, int>> lines;
	int textLeft = width - 170, textRight = width - 32;
	for (int y = 60; y < pixels.height; y++) {
		bool text = Count(pixels, textLeft, y, textRight, y, IsText) > 0;
		if (text && (lines.empty() || lines.back().second != y - 1))
			lines.push_back({y, y});
		else if (text)
			lines.back().second = y;
	}
	// The window's sixteen items, "Add to dictionary", "Ignore" and at
	// least one suggestion.
	ASSERT_GE(lines.size(), 19u) << "the menu's items";
	int itemY = (lines[0].first + lines[0].second) / 2;
	RunCommand("xdotool mousemove --window " + id + " " + std::to_string(width - 100) + " " + std::to_string(itemY) +
	           " sleep 0.3 click 1");
	EXPECT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return !menuShown(p) && waves(p) == 0; }))
		<< "the word replaced, its wave gone " << problem;
	RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 ctrl+s");
	const std::string expected = head + "<p>Second paragraph. Its mistakes and</p>\n</body></html>";
	EXPECT_TRUE(WaitFor([&] { return ReadWhole(path) == expected; }, 20s)) << ReadWhole(path);
	RunCommand("xdotool key --delay 60 ctrl+w");
	EXPECT_EQ(Ended(20s), 0) << "the program ends with its last window";
}
