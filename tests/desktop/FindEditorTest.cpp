#include "PixelProgramTest.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

// Find in the real program on a private X server: Ctrl+F and a word typed
// with xdotool, the find field seen at the top of the view and the first
// match outlined, Return outlining the next one: each seen in a screenshot
// of the window (its pixels read back with xwd).

namespace {

using namespace std::chrono_literals;

class FindOnTheDesktop : public PixelProgramTest {
protected:
	void SetUp() override
	{
		PixelProgramTest::SetUp();
		program.UseQuietDesktop();
	}
};

}  // namespace

TEST_F(FindOnTheDesktop, CtrlFAndAWordTypedSelectTheFirstMatchAndReturnTheNext)
{
	// The window's frame and margins are the page's own: "word" stands at
	// view x 135 to 177 in each paragraph, the first on the line from y 100
	// to 119, the second further down.
	files.Write("page.xhtml",
	            "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:twk=\"urn:x-tarnwick:window\" twk:wind-left=\"40\" "
	            "twk:wind-top=\"40\" twk:wind-width=\"500\" twk:wind-height=\"320\" twk:h-margin=\"40\" "
	            "twk:v-margin=\"40\"><head><title>Page</title></head><body><p>Say word here.</p>"
	            "<p>Say word here.</p></body></html>\n");
	std::string path = files.File("page.xhtml");
	std::string id = Start(path, "page.xhtml – Tarnwick");
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	RunCommand("xdotool windowfocus --sync " + id);

	// The field's outline at the top left of the view, above the text.
	auto field = [](const WindowPixels& p) { return CountBlue(p, 40, 4, 240, 45); };
	auto first = [](const WindowPixels& p) { return CountBlue(p, 130, 96, 182, 121); };
	auto second = [](const WindowPixels& p) { return CountBlue(p, 130, 124, 182, 200); };
	ASSERT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return field(p) == 0; })) << problem;

	RunCommand("xdotool key --delay 60 ctrl+f");
	ASSERT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return field(p) > 100; }))
		<< "Ctrl+F shows the find field " << problem;
	RunCommand("xdotool type --delay 60 word");
	EXPECT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return first(p) > 40 && second(p) == 0; }))
		<< "typing finds the first word " << problem;

	RunCommand("xdotool key --delay 60 Return");
	EXPECT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return second(p) > 40 && first(p) == 0; }))
		<< "Return goes to the next one " << problem;

	RunCommand("xdotool key --delay 60 Escape");
	EXPECT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return field(p) == 0 && second(p) > 40; }))
		<< "Escape closes the field and leaves the match selected " << problem;

	RunCommand("xdotool key --delay 60 ctrl+w");
	EXPECT_EQ(Ended(15s), 0) << "the program ends with its last window";
}
