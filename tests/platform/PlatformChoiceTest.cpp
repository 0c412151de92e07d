/*
 * Checks how the headless window system is chosen, by flag or by environment variable, and what
 * installing it puts in place. Arguments builds an argc and argv pair like the one main gets,
 * which the calls under test may change.
 */
#include "platform/HeadlessPlatform.h"
#include "platform/PlatformChoice.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Arguments {
	// The pointers lead into the object's own strings, so the strings are in place before the
	// pointers are taken. The parameter hides the member, hence this->words.
	explicit Arguments(std::vector<std::string> words) : words(std::move(words))
	{
		for (std::string& word : this->words)
			pointers.push_back(word.data());
		pointers.push_back(nullptr);
		argc = (int) this->words.size();
		argv = pointers.data();
	}
	std::vector<std::string> Left() const { return std::vector<std::string>(argv, argv + argc); }

	std::vector<std::string> words;
	std::vector<char*> pointers;
	int argc;
	char** argv;
};

TEST(PlatformChoice, TheFlagIsTakenOutOfTheArguments)
{
	// A value left in the environment could choose headless by itself and blur what the flag does.
	unsetenv("TARNWICK_HEADLESS");
	Arguments with({"tarnwick", "a.xml", "--headless", "b.xml"});
	EXPECT_TRUE(PlatformChoice::TakeHeadlessFlag(&with.argc, &with.argv));
	EXPECT_EQ(with.Left(), (std::vector<std::string>{"tarnwick", "a.xml", "b.xml"}));
	// The closing null has to move up with the words when the flag is taken out.
	EXPECT_EQ(with.argv[with.argc], nullptr);

	Arguments without({"tarnwick", "a.xml"});
	EXPECT_FALSE(PlatformChoice::TakeHeadlessFlag(&without.argc, &without.argv));
	EXPECT_EQ(without.argc, 2);
}

TEST(PlatformChoice, TheEnvironmentChoosesHeadlessToo)
{
	Arguments arguments({"tarnwick"});
	setenv("TARNWICK_HEADLESS", "1", 1);
	EXPECT_TRUE(PlatformChoice::TakeHeadlessFlag(&arguments.argc, &arguments.argv));
	// Being set is not enough: the value 0 means no.
	setenv("TARNWICK_HEADLESS", "0", 1);
	EXPECT_FALSE(PlatformChoice::TakeHeadlessFlag(&arguments.argc, &arguments.argv));
	unsetenv("TARNWICK_HEADLESS");
}

TEST(PlatformChoice, HeadlessInstallsItsScriptedAlerts)
{
	Arguments arguments({"tarnwick"});
	ASSERT_TRUE(PlatformChoice::Install(true, &arguments.argc, &arguments.argv));
	EXPECT_TRUE(PlatformChoice::IsHeadless());
	EXPECT_NE(dynamic_cast<HeadlessPlatform*>(&Platform::Current()), nullptr);
	EXPECT_NE(dynamic_cast<ScriptedAlerts*>(&AlertHandler::Current()), nullptr);
	// Takes both out again, since they are global and would reach into later tests.
	Platform::Install(nullptr);
	AlertHandler::Install(nullptr);
}

}  // namespace
