/*
 * Checks how Font turns the fractional measures of a face into whole pixels, and how it maps a
 * position in a string to a byte offset. Exact numbers come from a test family with a fixed
 * advance of half its size; a real font is held against its own native metrics.
 */
#include "HeadlessFixture.h"
#include "app/Font.h"

#include <cmath>

#include <gtest/gtest.h>
#include <string>

namespace {

class Fonts : public HeadlessTest {};

TEST(FontMetrics, LineHeightIsTheCeilingOfTheFloatSum)
{
	int ascent, descent, lineHeight;
	// The parts round up to 11 and 3, but the line height rounds the sum once: 10.4 + 2.3 + 0.2 =
	// 12.9 gives 13.
	Font::IntegerMetrics(FontFace::Metrics{10.4f, 2.3f, 0.2f}, ascent, descent, lineHeight);
	EXPECT_EQ(ascent, 11);
	EXPECT_EQ(descent, 3);
	EXPECT_EQ(lineHeight, 13);  // not 11 + 3 + 1
}

TEST_F(Fonts, TestFamilyHasFixedMetrics)
{
	Font font("Tarnwick Test Fixed", 16, Font::Normal);
	EXPECT_EQ(font.Ascent(), 11);
	EXPECT_EQ(font.Descent(), 3);
	EXPECT_EQ(font.LineHeight(), 13);
	EXPECT_EQ(font.SpaceWidth(), 8);
	EXPECT_EQ(font.Size(), 16);
	EXPECT_EQ(font.WidthOf("abc"), 24);
	Font odd("Tarnwick Test Fixed", 15, Font::Normal);
	EXPECT_EQ(odd.WidthOf("abc"), 23);           // ceiling of 22.5
	// Two characters of 7.5 make 15; counting their four bytes would give 30.
	EXPECT_EQ(odd.WidthOf("\u00e9\u00e9"), 15);  // characters, not bytes
}

TEST_F(Fonts, CharIndexAtXRoundsToTheNearerBoundary)
{
	Font font("Tarnwick Test Fixed", 16, Font::Normal);
	struct Case {
		int x;
		const char* text;
		// In bytes, not characters: the accented letter takes two, so the boundaries in "aéb" are
		// 0, 1, 3 and 4.
		unsigned int offset;
	} cases[] = {
		{-5, "abc", 0}, {0, "abc", 0},   {4, "abc", 0},       {5, "abc", 1},       {12, "abc", 1},      {13, "abc", 2},
		{23, "abc", 3}, {100, "abc", 3}, {12, "a\u00e9b", 1}, {13, "a\u00e9b", 3}, {21, "a\u00e9b", 4}, {3, "", 0},
	};
	// With an advance of 8 the middle of the first character is 4. That still belongs to the left
	// boundary, while 5 goes to the next one; 12 and 13 part the same way around the second
	// character.
	for (const Case& c : cases)
		EXPECT_EQ(font.CharIndexAtX(c.x, c.text), c.offset) << c.x << " in " << c.text;
}

TEST_F(Fonts, StyleChoosesTheFace)
{
	struct Case {
		int style;
		bool bold, italic;
	} cases[] = {{Font::Normal, false, false},
	             {Font::Bold, true, false},
	             {Font::Italic, false, true},
	             {Font::Bold | Font::Italic, true, true}};
	for (const Case& c : cases) {
		Font font("DejaVu Sans", 12, c.style);
		EXPECT_EQ(font.NativeFont()->IsBold(), c.bold) << c.style;
		EXPECT_EQ(font.NativeFont()->IsItalic(), c.italic) << c.style;
		EXPECT_EQ(font.NativeFont()->FamilyName(), "DejaVu Sans");
	}
}

TEST_F(Fonts, RealFontMetricsAreCeilings)
{
	Font font("DejaVu Sans", 20, Font::Normal);
	FontFace::Metrics m = font.NativeFont()->GetMetrics();
	EXPECT_GT(m.ascent, 10);
	EXPECT_EQ(font.Ascent(), (int) std::ceil(m.ascent));
	EXPECT_EQ(font.LineHeight(), (int) std::ceil(m.ascent + m.descent + m.leading));
	EXPECT_EQ(font.WidthOf("mmmm"), (int) std::ceil(font.NativeFont()->Width("mmmm")));
	// Positions measured from real escapements land on character boundaries.
	std::string text = "w\u00e9w";
	// Runs a little past the end of the text, where the offset has to stay at the last boundary.
	for (int x = 0; x < font.WidthOf(text.c_str()) + 5; ++x) {
		unsigned int offset = font.CharIndexAtX(x, text.c_str());
		// An offset of 2 would split the two bytes of the accented letter.
		EXPECT_TRUE(offset == 0 || offset == 1 || offset == 3 || offset == 4) << x;
	}
}

TEST_F(Fonts, LongFamilyNamesAreCut)
{
	std::string name(80, 'x');
	Font font(name.c_str(), 12, Font::Normal);
	EXPECT_EQ(std::string(font.Family()), std::string(63, 'x'));
}

}  // namespace
