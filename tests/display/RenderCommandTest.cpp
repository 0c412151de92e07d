#include "tests/support/CommandLineRun.h"
#include "DisplayFixture.h"
#include "app/Bitmap.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "style/CompositeStylesheet.h"
#include "system/AvailableMemory.h"
#include "tests/support/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Outcome {
	int status;
	std::string err;
};

Outcome Render(std::vector<std::string> arguments)
{
	arguments.insert(arguments.begin(), "--render");
	CommandLineRun run = RunCommandLine(std::move(arguments));
	return Outcome{run.status, run.err};
}

// Width and height from a PNG file's header, or 0 and 0.
std::pair<int, int> ImageSize(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	unsigned char header[24] = {};
	file.read((char*) header, sizeof(header));
	if (!file || header[1] != 'P' || header[2] != 'N' || header[3] != 'G')
		return {0, 0};
	auto number = [&](int at) {
		return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
	};
	return {number(16), number(20)};
}

class RenderCommandTest : public testing::Test {
protected:
	RenderCommandTest()
	{
		const char* source = getenv("TARNWICK_SOURCE_DIR");
		if (source)
			folders.Set("TARNWICK_APP_DIRECTORY", source);
		CompositeStylesheet::ForgetStatics();
	}
	~RenderCommandTest() override { CompositeStylesheet::ForgetStatics(); }

	UserFolders folders;
};

// So many paragraphs of one line each that the page is far taller than an
// image may be.
std::string TallPage(int paragraphs)
{
	std::string body;
	for (int i = 0; i < paragraphs; i++)
		body += "<p>Paragraph " + std::to_string(i) + ".</p>\n";
	return "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title></head><body>" + body + "</body></html>";
}

std::string ReadBytes(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(RenderCommandTest, WritesTheViewAsAnImage)
{
	const TempFolder& folder = folders.Folder();
	folder.Write("page.xhtml", "<html><head><title>T</title><script>x()</script></head>"
	                           "<body><h1>Heading</h1><p>Some text.</p></body></html>");
	Outcome fixed = Render({folder.File("page.xhtml"), "--out", folder.File("a.png"), "--width", "500", "--height",
	                        "300", "--scroll", "20"});
	EXPECT_EQ(fixed.status, 0) << fixed.err;
	EXPECT_EQ(ImageSize(folder.File("a.png")), std::make_pair(500, 300));

	// Without a height the image holds the whole document and its margins.
	Outcome whole = Render({folder.File("page.xhtml"), "--out", folder.File("b.png")});
	EXPECT_EQ(whole.status, 0) << whole.err;
	std::pair<int, int> size = ImageSize(folder.File("b.png"));
	EXPECT_EQ(size.first, 800);
	EXPECT_GT(size.second, 100);
	EXPECT_LT(size.second, 400);
}

TEST_F(RenderCommandTest, ReportsWhatItCannotDo)
{
	const TempFolder& folder = folders.Folder();
	folder.Write("bad.xml", "<a><b></a");
	struct Case {
		std::vector<std::string> arguments;
		int status;
		const char* message;
	} cases[] = {
		{{folder.File("missing.xml"), "--out", folder.File("x.png")}, 1, "missing.xml: Couldn't open file."},
		{{folder.File("bad.xml"), "--out", folder.File("x.png")}, 1, "bad.xml: Invalid XML"},
		{{folder.File("bad.xml")}, 2, "usage: tarnwick --render"},
		{{folder.File("bad.xml"), "--out", folder.File("x.png"), "--width", "wide"}, 2, "can't use \"--width wide\""},
		{{folder.File("bad.xml"), "--out", folder.File("x.png"), "--height", "-3"}, 2, "can't use \"--height -3\""},
	};
	for (const Case& c : cases) {
		Outcome outcome = Render(c.arguments);
		EXPECT_EQ(outcome.status, c.status) << outcome.err;
		EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
	}
	EXPECT_EQ(ImageSize(folder.File("x.png")), std::make_pair(0, 0));
}

// Refused with a reason and status 1: a whole document too tall for one
// image (cairo takes no more than 32767 pixels a side), and an image or a
// document that would need more memory than there is free, here the limit
// that TARNWICK_MEMORY_LIMIT sets.
TEST_F(RenderCommandTest, RefusesWhatWouldPassTheImageOrTheMemory)
{
	const TempFolder& folder = folders.Folder();
	folder.Write("tall.xhtml", TallPage(6000));
	folder.Write("page.xhtml", TallPage(3));
	const std::string out = folder.File("x.png");
	struct Case {
		const char* limit;
		std::vector<std::string> arguments;
		int status;
		const char* message;
	} cases[] = {
		{"", {folder.File("tall.xhtml"), "--out", out}, 1, "tall.xhtml: The document is too long for one image"},
		{"", {folder.File("tall.xhtml"), "--out", out, "--height", "500", "--scroll", "9000"}, 0, ""},
		// 800 x 1000 pixels of four bytes each.
		{"3000000",
	     {folder.File("page.xhtml"), "--out", out, "--height", "1000"},
	     1,
	     "page.xhtml: Rendering it may need about 3.1 MB of memory, more than there is free."},
		{"3300000", {folder.File("page.xhtml"), "--out", out, "--height", "1000"}, 0, ""},
		// The document alone: about 42 times its size.
		{"1000", {folder.File("page.xhtml"), "--out", out}, 1, "more than there is free"},
	};
	for (const Case& c : cases) {
		folders.Set(AvailableMemory::limitVariable, c.limit);
		std::remove(out.c_str());
		Outcome outcome = Render(c.arguments);
		EXPECT_EQ(outcome.status, c.status) << c.limit << " " << outcome.err;
		EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
		EXPECT_EQ(ImageSize(out) != std::make_pair(0, 0), c.status == 0) << c.limit << " " << outcome.err;
	}
}

// The layout of a document too tall for one image stops once that is
// known, far from its end; one that fits is laid out as it always is, to
// the pixel (a list's markers hang in room the list makes for them).
TEST_F(RenderCommandTest, ADocumentTooTallStopsItsLayoutShort)
{
	HeadlessPlatform platform;
	Platform* previous = Platform::Install(&platform);
	{
		StringSource tall(TallPage(6000));
		RenderDirector director(&tall, 800, nullptr, 32000);
		EXPECT_TRUE(director.TooTallForOneImage());
		Element* body = static_cast<Element*>(tall.GetDocument()->DocumentElement()->LastChild());
		DisplayNode* last = director.DisplayNodeFor(body->LastChild(), false);
		ASSERT_NE(last, nullptr);
		EXPECT_TRUE(last->NeedsLayout()) << "the last paragraph was laid out";
	}
	const TempFolder& folder = folders.Folder();
	std::string page = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><h1>Lists</h1><ol>";
	for (int i = 0; i < 12; i++)
		page += "<li>Item " + std::to_string(i) + " of a list long enough to need a wide marker.</li>";
	page += "</ol><ul><li><p>A paragraph in an item</p><p>and another.</p></li></ul></body></html>";
	std::vector<std::string> images;
	for (int tallest : {0, 32000}) {
		StringSource source(page);
		RenderDirector director(&source, 500, nullptr, tallest);
		EXPECT_FALSE(director.TooTallForOneImage());
		std::string file = folder.File("list-" + std::to_string(tallest) + ".png");
		ASSERT_TRUE(director.Render(0, 0)->NativeBitmap()->WritePNG(file.c_str()));
		images.push_back(ReadBytes(file));
	}
	EXPECT_FALSE(images[0].empty());
	EXPECT_EQ(images[0], images[1]);
	Platform::Install(previous);
}

}  // namespace
