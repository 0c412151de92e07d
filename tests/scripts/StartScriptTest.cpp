#include "tests/support/TempFolder.h"
#include "tests/support/ReadText.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>

// ./tarnwick.sh builds the program and its data, not the tests, so that the
// editor starts as soon as it can.

namespace {

std::string Quoted(const std::string& path)
{
	return "'" + path + "'";
}

}  // namespace

// The script runs in a copy of the tree whose helpers only say what they
// were asked: the build is asked for the program's target alone, and what
// installing and building print stays off standard output, which is the
// program's.
TEST(StartScript, BuildsOnlyTheProgramAndLeavesStandardOutputToIt)
{
	const char* source = getenv("TARNWICK_SOURCE_DIR");
	if (!source)
		GTEST_SKIP() << "TARNWICK_SOURCE_DIR is not set";
	TempFolder tree;
	for (const char* folder : {"scripts", "build", "build/release", "build/release/app"})
		ASSERT_EQ(mkdir(tree.File(folder).c_str(), 0755), 0) << folder;
	tree.Write("tarnwick.sh", ReadWhole(std::string(source) + "/tarnwick.sh"));
	tree.Write("scripts/install-deps.sh", "#!/bin/sh\necho 'Installing: nothing'\n");
	tree.Write("scripts/build.sh", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/../built\"\n"
	                               "echo '[1/1] Linking CXX executable app/tarnwick'\n");
	tree.Write("build/release/app/tarnwick", "#!/bin/sh\necho \"started $*\"\n");
	for (const char* file :
	     {"tarnwick.sh", "scripts/install-deps.sh", "scripts/build.sh", "build/release/app/tarnwick"})
		ASSERT_EQ(chmod(tree.File(file).c_str(), 0755), 0) << file;

	std::string out =
		CommandOutput(Quoted(tree.File("tarnwick.sh")) + " --check page.xml 2>" + Quoted(tree.File("err")));
	EXPECT_EQ(tree.Read("built"), "release tarnwick_editor\n");
	EXPECT_EQ(out, "started --check page.xml\n");
	std::string err = tree.Read("err");
	EXPECT_NE(err.find("Installing: nothing"), std::string::npos) << err;
	EXPECT_NE(err.find("[1/1] Linking CXX executable app/tarnwick"), std::string::npos) << err;
}

// The target builds the program, and no test program or test library.
TEST(StartScript, TheProgramsTargetBuildsNoTest)
{
	if (std::string(TARNWICK_GENERATOR).find("Ninja") == std::string::npos)
		GTEST_SKIP() << "the build was not made with Ninja";
	std::string commands = CommandOutput(Quoted(TARNWICK_MAKE_PROGRAM) + " -C " + Quoted(TARNWICK_BINARY_DIR) +
	                                     " -t commands tarnwick_editor");
	EXPECT_NE(commands.find("-o app/tarnwick "), std::string::npos) << commands;
	EXPECT_NE(commands.find("Stylesheets"), std::string::npos) << "the stylesheets are copied beside it";
	EXPECT_EQ(commands.find("_tests"), std::string::npos) << "a test program is built";
	EXPECT_EQ(commands.find("gtest"), std::string::npos) << "something is linked with GoogleTest";
}
