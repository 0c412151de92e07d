/*
 * Checks the comparison of a text with a file of expected output, and the mode that writes the
 * file instead. Files are made in a TempFolder, and a RebaselineSwitch held for the whole test
 * sets the mode through the environment, which must happen before the first comparison.
 */
#include "tests/support/ExpectedFile.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets or clears TARNWICK_REBASELINE for one test and puts back what it
// was: the suite itself may be running to rebaseline.
class RebaselineSwitch {
public:
	explicit RebaselineSwitch(bool on)
	{
		// The old value is copied before anything is set, since setenv may invalidate the pointer
		// getenv gave.
		if (const char* value = getenv("TARNWICK_REBASELINE"))
			old = value;
		if (on)
			setenv("TARNWICK_REBASELINE", "1", 1);
		else
			unsetenv("TARNWICK_REBASELINE");
	}
	// Runs on a failed ASSERT too, since that returns from the test. An empty old means the
	// variable was not set, which differs from set to nothing.
	~RebaselineSwitch()
	{
		if (old)
			setenv("TARNWICK_REBASELINE", old->c_str(), 1);
		else
			unsetenv("TARNWICK_REBASELINE");
	}

private:
	std::optional<std::string> old;
};

}  // namespace

TEST(ExpectedFileTest, AMismatchNamesTheFileAndItsFirstDifferingLine)
{
	RebaselineSwitch off(false);
	TempFolder folder;
	folder.Write("dump.txt", "one\ntwo\nthree\n");
	std::string path = folder.File("dump.txt");
	EXPECT_TRUE(MatchesExpectedFile("one\ntwo\nthree\n", path));
	testing::AssertionResult changed = MatchesExpectedFile("one\nTWO\nthree\n", path);
	ASSERT_FALSE(changed);
	std::string message = changed.message();
	EXPECT_NE(message.find(path + " differs at line 2:\n  expected \"two\"\n  got      \"TWO\"\n"), std::string::npos)
		<< message;
	testing::AssertionResult shorter = MatchesExpectedFile("one\ntwo\n", path);
	ASSERT_FALSE(shorter);
	std::string cut = shorter.message();
	EXPECT_NE(cut.find("line 3:\n  expected \"three\"\n  got      the end"), std::string::npos) << cut;
	// A mismatch must leave the expected file as it was.
	EXPECT_EQ(folder.Read("dump.txt"), "one\ntwo\nthree\n");
	testing::AssertionResult missing = MatchesExpectedFile("x\n", folder.File("none.txt"));
	ASSERT_FALSE(missing);
	EXPECT_NE(std::string(missing.message()).find(folder.File("none.txt") + ": not there"), std::string::npos)
		<< missing.message();
}

TEST(ExpectedFileTest, RebaseliningWritesTheTextInsteadOfComparing)
{
	RebaselineSwitch on(true);
	EXPECT_TRUE(Rebaselining());
	TempFolder folder;
	folder.Write("dump.txt", "old\n");
	EXPECT_TRUE(MatchesExpectedFile("new\n", folder.File("dump.txt")));
	EXPECT_EQ(folder.Read("dump.txt"), "new\n");
	EXPECT_TRUE(MatchesExpectedFile("made\n", folder.File("made.txt")));
	EXPECT_EQ(folder.Read("made.txt"), "made\n");
}

TEST(ExpectedFileTest, NamesAreFoundUnderTheTestsFolder)
{
	RebaselineSwitch off(false);
	EXPECT_FALSE(Rebaselining());
	std::string path = ExpectedFilePath("display/expected/TabsAdvanceToTheNextStop.txt");
	// The 52 is the length of the expected ending; what stands before it depends on where the
	// tests folder lies.
	EXPECT_EQ(path.substr(path.size() - 52), "/tests/display/expected/TabsAdvanceToTheNextStop.txt");
	EXPECT_EQ(ExpectedFilePath("/tmp/x.txt"), "/tmp/x.txt");
}
