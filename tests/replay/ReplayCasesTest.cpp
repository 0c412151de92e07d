#include "ReplayCase.h"

#include <gtest/gtest.h>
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
	for (const std::string& difference : replay.Differences())
		ADD_FAILURE() << difference << "\nstandard error:\n" << replay.Err();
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
