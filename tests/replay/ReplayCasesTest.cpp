#include "ReplayCase.h"
#include "tests/support/ExpectedFile.h"
#include "tests/support/ReadText.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Every folder under cases/ is one case: its script played by the real
// program on its files, and what the run left compared with the case's
// "expected/" folder (see ReplayCase.h). New cases are data only.

namespace {

std::vector<std::string> CaseNames()
{
	std::vector<std::string> names;
	std::stringstream list(TARNWICK_REPLAY_CASE_NAMES);
	std::string name;
	while (std::getline(list, name, ','))
		if (!name.empty())
			names.push_back(name);
	return names;
}

class ReplayCases : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(ReplayCases, PlaysAsExpected)
{
	ReplayCase replay(std::string(TARNWICK_REPLAY_CASES) + "/" + GetParam());
	std::string problem;
	ASSERT_TRUE(replay.Run(TARNWICK_PROGRAM, &problem)) << problem;
	// Rebaselining writes the run over "expected/" first; what is still
	// reported below could not be written (a file the run did not make).
	if (Rebaselining())
		for (const std::string& name : replay.Rebaseline())
			std::cout << "wrote expected/" << name << "\n";
	for (const std::string& difference : replay.Differences())
		ADD_FAILURE() << difference << "\nstandard error:\n" << replay.Err();
}

// Every file a run left in its folder, by name.
std::map<std::string, std::string> FilesLeft(const ReplayCase& replay)
{
	std::map<std::string, std::string> files;
	for (const auto& entry : std::filesystem::directory_iterator(replay.WorkFolder())) {
		files[entry.path().filename().string()] = ReadWhole(entry.path().string());
	}
	return files;
}

// Drags that start animated scrolls, shots, typing and saves: whatever the
// machine's timing, two runs print and leave the same, pixel for pixel.
TEST(ReplayRuns, AreTheSameEveryTime)
{
	for (const char* name : {"drag-margin-and-scroller", "page-keys-scroll", "quit-saves-or-keeps"}) {
		ReplayCase first(std::string(TARNWICK_REPLAY_CASES) + "/" + name);
		ReplayCase second(std::string(TARNWICK_REPLAY_CASES) + "/" + name);
		std::string problem;
		ASSERT_TRUE(first.Run(TARNWICK_PROGRAM, &problem)) << problem;
		ASSERT_TRUE(second.Run(TARNWICK_PROGRAM, &problem)) << problem;
		EXPECT_EQ(first.Out(), second.Out()) << name;
		EXPECT_EQ(first.Status(), second.Status()) << name;
		std::map<std::string, std::string> left = FilesLeft(first), again = FilesLeft(second);
		EXPECT_GT(left.size(), 2u) << name << ": the script and its files at least";
		EXPECT_EQ(left.size(), again.size()) << name;
		for (const auto& [file, bytes] : left)
			EXPECT_TRUE(again.count(file) && again[file] == bytes) << name << ": " << file << " differs between runs";
	}
}

// Test names are letters, digits and underscores.
std::string TestName(const testing::TestParamInfo<std::string>& param)
{
	std::string name = param.param;
	for (char& c : name) {
		if (!isalnum((unsigned char) c))
			c = '_';
	}
	return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayCases, testing::ValuesIn(CaseNames()), TestName);
