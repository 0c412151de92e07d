#include "dom/XMLNameRules.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct NameCase {
	const char* name;
	// A word the refusal must hold; null for a name that is fine.
	const char* rule;
};

TEST(XMLNameRules, TellsWhichRuleANameBreaks)
{
	const NameCase cases[] = {
		{"em", nullptr},
		{"h2", nullptr},
		{"_x-y.z", nullptr},
		{"svg:rect", nullptr},
		{"\xC3\xBC"
	     "ber",
	     nullptr},               // a letter outside ASCII
		{"a\xCC\x81", nullptr},  // a combining accent after the first letter
		{"", "empty"},
		{"two words", "blanks"},
		{"tab\there", "blanks"},
		{"nb\xC2\xA0sp", "blanks"},
		{"2nd", "start"},
		{"-x", "start"},
		{".x", "start"},
		{"a:2b", "start"},
		{"a<b", "only letters"},
		{"<p>", "only letters"},
		{"a&b", "only letters"},
		{"q\"", "only letters"},
		{"bad\xFF", "only letters"},
		{":x", "colon"},
		{"x:", "colon"},
		{"a:b:c", "colon"},
	};
	for (const NameCase& c : cases) {
		const char* problem = XMLNameRules::ElementNameProblem(c.name);
		if (!c.rule)
			EXPECT_EQ(problem, nullptr) << c.name << ": " << problem;
		else {
			ASSERT_NE(problem, nullptr) << c.name;
			EXPECT_NE(std::string(problem).find(c.rule), std::string::npos) << c.name << ": " << problem;
		}
	}
}

}  // namespace
