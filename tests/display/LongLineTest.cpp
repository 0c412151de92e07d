#include "DisplayFixture.h"
#include "app/Bitmap.h"
#include "app/Canvas.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Counts the texts handed to it; draws nothing.
class CountingCanvas : public Canvas {
public:
	CountingCanvas(int width, int height) : width(width), height(height) {}

	int PixelWidth() const override { return width; }
	int PixelHeight() const override { return height; }
	void Fill(const DrawingState&, const Path&) override {}
	void Stroke(const DrawingState&, const Path&, bool) override {}
	void DrawText(const DrawingState&, string_slice, BPoint) override { ++*texts; }
	void CopyFrom(const DrawingState&, Canvas&, const Rectangle&) override {}
	void Sync() override {}
	rgb_color PixelAt(int, int) const override { return rgb_color{255, 255, 255, 255}; }
	bool WritePNG(const std::string&) const override { return false; }

	int* texts = nullptr;

private:
	int width;
	int height;
};

class CountingPlatform : public HeadlessPlatform {
public:
	std::unique_ptr<Canvas> CreateCanvas(int pixelWidth, int pixelHeight) override
	{
		auto canvas = std::make_unique<CountingCanvas>(pixelWidth, pixelHeight);
		canvas->texts = &texts;
		return canvas;
	}
	int texts = 0;
};

class LongLineTest : public DisplayTest {
protected:
	// Texts drawn for a view of the document's top.
	int TextsDrawnAtTop()
	{
		CountingPlatform counting;
		Platform* headless = Platform::Install(&counting);
		director->Render(0, 100);
		Platform::Install(headless);
		return counting.texts;
	}
};

// A line of 100,000 glyphs (50,000 words joined by punctuation or dashes,
// so that nothing breaks it) runs far out of the 480 px view: only the 40
// glyphs or so in view are drawn.
TEST_F(LongLineTest, OnlyTheGlyphsInViewAreDrawn)
{
	struct Case {
		const char* name;
		const char* between;
	} cases[] = {{"full stops", "."}, {"dashes", "--"}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		std::string line;
		for (int i = 0; i < 50000; ++i)
			line += i == 0 ? "ab" : std::string(c.between) + "ab";
		Show("<doc><p>" + line + "</p><p>after</p></doc>", "<element name='p' display='block'/>");
		int drawn = TextsDrawnAtTop();
		EXPECT_GE(drawn, 30);  // "ab" and what stands between, 8 px a character
		EXPECT_LE(drawn, 80);
	}
}

}  // namespace
