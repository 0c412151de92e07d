#include "PixelProgramTest.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

// The tag label in the real program on a private X server: a word double-
// clicked with xdotool, Tab and a name typed, the label seen above the word
// in the window's pixels (read back with xwd), and the saved file.

namespace {

using namespace std::chrono_literals;

class TagLabelOnTheDesktop : public PixelProgramTest {
protected:
	void SetUp() override
	{
		PixelProgramTest::SetUp();
		program.UseQuietDesktop();
	}
};

}  // namespace

TEST_F(TagLabelOnTheDesktop, ADoubleClickedWordTypedAsCodeShowsItsLabelAboveItAndIsSavedInTheElement)
{
	// The window's frame and margins are the page's own: "word" stands at
	// view x 135 to 177 on the line from y 100 to 119.
	files.Write("page.xhtml",
	            "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:twk=\"urn:x-tarnwick:window\" twk:wind-left=\"40\" "
	            "twk:wind-top=\"40\" twk:wind-width=\"500\" twk:wind-height=\"320\" twk:h-margin=\"40\" "
	            "twk:v-margin=\"40\"><head><title>Page</title></head><body><p>Say word here.</p></body></html>\n");
	std::string path = files.File("page.xhtml");
	std::string id = Start(path, "page.xhtml – Tarnwick");
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	RunCommand("xdotool windowfocus --sync " + id);

	// The label's top edge runs a few pixels above the word's outline.
	auto labelBand = [](const WindowPixels& p) { return CountBlue(p, 135, 86, 180, 95); };
	// The word's outline, not the paragraph's, which would reach the right
	// end of the page.
	auto outlined = [&](const WindowPixels& p) {
		return CountBlue(p, 135, 96, 180, 121) > 40 && CountBlue(p, 300, 96, 380, 121) == 0;
	};
	RunCommand("xdotool mousemove --window " + id + " 155 109 click --repeat 2 --delay 80 1");
	ASSERT_TRUE(WaitForPixels(id, outlined)) << "the double click outlines the word " << problem;
	EXPECT_EQ(labelBand(pixels), 0) << "no label yet";

	RunCommand("xdotool key --delay 60 Tab");
	RunCommand("xdotool type --delay 60 code");
	RunCommand("xdotool key --delay 60 Return");
	EXPECT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return labelBand(p) > 20; }))
		<< "the label shows above the word " << problem;

	RunCommand("xdotool key --delay 60 ctrl+s");
	bool saved = false;
	for (int i = 0; i < 100 && !saved; i++) {
		saved = ReadWhole(path).find("<p>Say <code>word</code> here.</p>") != std::string::npos;
		if (!saved)
			std::this_thread::sleep_for(100ms);
	}
	EXPECT_TRUE(saved) << ReadWhole(path);

	RunCommand("xdotool key --delay 60 ctrl+w");
	EXPECT_EQ(Ended(15s), 0) << "the program ends with its last window";
}
