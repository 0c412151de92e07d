#include "foundation/UTF8Utils.h"

#include <gtest/gtest.h>

TEST(UTF8Utils, BytesForCharFromTheTopFourBits)
{
	struct Case {
		unsigned char lead;
		unsigned int bytes;
	} cases[] = {
		{0x00, 1}, {'a', 1},  {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC3, 2},
		{0xDF, 2}, {0xE2, 3}, {0xEF, 3}, {0xF0, 4}, {0xFF, 4},
	};
	for (const Case& c : cases)
		EXPECT_EQ(UTF8Utils::BytesForChar(c.lead), c.bytes) << std::hex << (int) c.lead;
}

TEST(UTF8Utils, IsFirstByteRejectsOnlyContinuationBytes)
{
	EXPECT_TRUE(UTF8Utils::IsFirstByte('a'));
	EXPECT_TRUE(UTF8Utils::IsFirstByte('\xC3'));
	EXPECT_TRUE(UTF8Utils::IsFirstByte('\xF0'));
	EXPECT_FALSE(UTF8Utils::IsFirstByte('\x80'));
	EXPECT_FALSE(UTF8Utils::IsFirstByte('\xA9'));
	EXPECT_FALSE(UTF8Utils::IsFirstByte('\xBF'));
}

TEST(UTF8Utils, CharsInString)
{
	struct Case {
		const char* text;
		unsigned int chars;
	} cases[] = {
		{"", 0},
		{"abc", 3},
		{"\xC3\xA9", 1},  // e-acute
		{"a\xE2\x82\xAC"
	     "b",
	     3},                      // a, euro sign, b
		{"\xF0\x9F\x98\x80", 1},  // one four-byte sequence
		{"\x80\x80", 2},          // stray continuation bytes count singly
		{"ab\xE2\x82", 3},        // cut short by the end: one more, then stop
		{"\xF0", 1},
	};
	for (const Case& c : cases)
		EXPECT_EQ(UTF8Utils::CharsInString(c.text), c.chars) << c.text;
}

TEST(UTF8Utils, BytesForNCharsNeverPassesTheEnd)
{
	struct Case {
		const char* text;
		unsigned int n, bytes;
	} cases[] = {
		{"a\xC3\xA9", 2, 3},
		{"a\xC3\xA9", 5, 3},
		{"a\xC3\xA9", 1, 1},
		{"a\xC3\xA9", 0, 0},
		{"", 3, 0},
		{"\xE2\x82\xAC"
	     "x",
	     1, 3},
		{"a\xE2\x82", 2, 3},  // truncated sequence: clamped to the slice
		{"\xF0\x9F", 1, 2},
	};
	for (const Case& c : cases)
		EXPECT_EQ(UTF8Utils::BytesForNChars(c.text, c.n), c.bytes) << c.text << " n=" << c.n;
	// The byte after the slice is not part of it even when it would complete the sequence.
	const char* text = "\xC3\xA9";
	EXPECT_EQ(UTF8Utils::BytesForNChars(string_slice(text, 1u), 1), 1u);
	EXPECT_EQ(UTF8Utils::CharsInString(string_slice(text, 1u)), 1u);
}
