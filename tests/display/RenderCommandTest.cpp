#include "tests/support/CommandLineRun.h"
#include "style/CompositeStylesheet.h"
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
	auto number = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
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

}  // namespace
