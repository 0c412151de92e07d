/*
 * Asks the program for style values as a user would at the command line: --eval works out one
 * expression, and --style answers a property of an element in a document type. The style tests
 * build their own application folder or use the shipped one, and expect answers from the document
 * type's stylesheet first and from the #default layer after it.
 */
#include "tests/support/CommandLineRun.h"
#include "style/CompositeStylesheet.h"
#include "tests/support/UserFolders.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string RunCommand(std::vector<std::string> arguments, int& status)
{
	CommandLineRun run = RunCommandLine(std::move(arguments));
	status = run.status;
	return run.out;
}

TEST(EvalCommand, PrintsWhatTheExpressionEvaluatesTo)
{
	const std::pair<const char*, const char*> cases[] = {
		{"if(x, rgb(1, 2, 3), black)", "rgb(1, 2, 3)\n"},
		{"if(, a, b)", "b\n"},
		{"quote(a.b(c))", "a.b(c)\n"},
		{"12.5pt", "12.5pt\n"},
	};
	for (auto [expression, expected] : cases) {
		int status = -1;
		EXPECT_EQ(RunCommand({"--eval", expression}, status), expected);
		EXPECT_EQ(status, 0);
	}
}

// Stylesheet state is held in statics that outlive a command, so it is dropped before and after
// each test; otherwise one test could answer from another's folder.
class StyleCommandTest : public testing::Test {
protected:
	StyleCommandTest() { CompositeStylesheet::ForgetStatics(); }
	~StyleCommandTest() override { CompositeStylesheet::ForgetStatics(); }
	UserFolders folders;
};

TEST_F(StyleCommandTest, AnswersFromTheDocumentTypeThenTheDefaultLayer)
{
	folders.Set("TARNWICK_APP_DIRECTORY", folders.Home() + "/app");
	std::filesystem::create_directories(folders.Home() + "/app/Stylesheets");
	folders.Folder().Write("app/Stylesheets/#default", "<s><element name='p' color='black' font-size='12px'/></s>");
	folders.Folder().Write("app/Stylesheets/memo", "<s><element name='p' font-size='20px'/></s>");
	int status = -1;
	// The 20px of memo wins over the default layer's 12px; color is missing from memo and comes
	// from the default; margin-left is in neither, which gives an empty line and still counts as
	// success.
	EXPECT_EQ(RunCommand({"--style", "memo", "p", "font-size"}, status), "20px\n");
	EXPECT_EQ(RunCommand({"--style", "memo", "p", "color"}, status), "black\n");
	EXPECT_EQ(RunCommand({"--style", "memo", "p", "margin-left"}, status), "\n");
	EXPECT_EQ(status, 0);
}

TEST_F(StyleCommandTest, TheShippedDefaultLayerNamesAFontForEveryDocument)
{
	const char* source = getenv("TARNWICK_SOURCE_DIR");
	ASSERT_NE(source, nullptr);
	folders.Set("TARNWICK_APP_DIRECTORY", source);
	int status = -1;
	EXPECT_EQ(RunCommand({"--style", "no-such-type", "#default", "font-family"}, status), "DejaVu Serif\n");
	EXPECT_EQ(RunCommand({"--style", "no-such-type", "head", "display"}, status), "none\n");
	// XHTML shows the head, for its title.
	EXPECT_EQ(RunCommand({"--style", "html", "head", "display"}, status), "block\n");
	EXPECT_EQ(RunCommand({"--style", "html", "meta", "display"}, status), "none\n");
}

}  // namespace
