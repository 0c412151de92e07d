/*
 * Checks how StyleParser reads colours and numbers, by results alone. A table of texts and
 * expected colours feeds one parameterised test, and plain tests cover the hex, integer and
 * component readers beneath. Bad input raises no error: stray bytes are skipped, and text that is
 * no known colour gives opaque black.
 */
#include "style/StyleParser.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

// GoogleTest prints both colours of a failed comparison through this operator. Without the casts
// the byte-sized channels would come out as characters.
static std::ostream& operator<<(std::ostream& out, const rgb_color& c)
{
	return out << "(" << (int) c.red << ", " << (int) c.green << ", " << (int) c.blue << ", " << (int) c.alpha << ")";
}

namespace {

struct ColorCase {
	const char* text;
	rgb_color expected;
};

class ParseColorTest : public testing::TestWithParam<ColorCase> {};

TEST_P(ParseColorTest, ReadsTheNotation)
{
	EXPECT_EQ(StyleParser::ParseColor(GetParam().text), GetParam().expected) << "'" << GetParam().text << "'";
}

// Short hex doubles each digit, so the 8 in #F80 becomes 0x88, which is 136. Half of 255 is cut to
// 127, and 300 keeps its low eight bits, 300 - 256 = 44. Without the closing parenthesis the third
// component is lost and stays 0. Names match by case, so Red is black.
INSTANTIATE_TEST_SUITE_P(Colors, ParseColorTest,
                         testing::Values(ColorCase{" #ff8000 ", {255, 128, 0, 255}},
                                         ColorCase{"#F80", {255, 136, 0, 255}}, ColorCase{"#ff80", {0, 0, 0, 255}},
                                         ColorCase{"#", {0, 0, 0, 255}}, ColorCase{"#GG0000", {0, 0, 0, 255}},
                                         ColorCase{"rgb(50%, 100%, 0)", {127, 255, 0, 255}},
                                         ColorCase{"rgb(300, 0, 0)", {44, 0, 0, 255}},
                                         ColorCase{"rgba(0, 255, 0, 128)", {0, 255, 0, 128}},
                                         ColorCase{"rgba(255, 130, 0, 128)", {255, 130, 0, 128}},
                                         ColorCase{"rgb(1, 2, 3", {1, 2, 0, 255}}, ColorCase{"rgb(", {0, 0, 0, 255}},
                                         ColorCase{"rgb(7)", {7, 0, 0, 255}}, ColorCase{"grey", {128, 128, 128, 255}},
                                         ColorCase{"navy", {0, 0, 127, 255}}, ColorCase{"green", {0, 128, 0, 255}},
                                         ColorCase{"white", {255, 255, 255, 255}}, ColorCase{"Red", {0, 0, 0, 255}},
                                         ColorCase{"transparent", {0, 0, 0, 255}}, ColorCase{"", {0, 0, 0, 255}}));

TEST(StyleNumbers, HexSkipsBytesThatAreNotDigits)
{
	EXPECT_EQ(StyleParser::ParseHex("ff"), 255u);
	// The x is passed over and does not end the number, leaving 0x10.
	EXPECT_EQ(StyleParser::ParseHex("1x0"), 16u);
	EXPECT_EQ(StyleParser::ParseHex(""), 0u);
	EXPECT_EQ(StyleParser::DoubleHexDigit(0xA), 0xAAu);
}

TEST(StyleNumbers, IntSkipsOtherBytesAndEveryMinusFlipsTheSign)
{
	EXPECT_EQ(StyleParser::ParseInt("12px"), 12);
	EXPECT_EQ(StyleParser::ParseInt("-3"), -3);
	// Two minus signs cancel out, and the digits on either side join into one number.
	EXPECT_EQ(StyleParser::ParseInt("1-2-3"), 123);
	EXPECT_EQ(StyleParser::ParseInt("4-"), -4);
	EXPECT_EQ(StyleParser::ParseInt("none"), 0);
}

TEST(StyleNumbers, ComponentKeepsTheLowEightBits)
{
	// 256 is 0x100, so it wraps to 0 where a cap would give 255.
	EXPECT_EQ(StyleParser::ParseColorComponent("256"), 0);
	EXPECT_EQ(StyleParser::ParseColorComponent("100%"), 255);
	EXPECT_EQ(StyleParser::ParseColorComponent("%"), 0);
	EXPECT_EQ(StyleParser::ParseColorComponent(""), 0);
}

}  // namespace
