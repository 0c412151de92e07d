/*
 * Checks string_slice, a pair of pointers to bytes that someone else owns. Expected begin()
 * pointers show that cutting a slice moves its ends over the same bytes and copies nothing.
 * Positions and lengths beyond the end are clamped, and no operation may look past the end of the
 * slice, even where more bytes follow in memory. Tables of cases cover ordering, number
 * conversion, searching, trimming and splitting.
 */
#include "foundation/string_slice.h"
#include "tests/support/StringPrinting.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

TEST(StringSlice, DefaultIsEmptyAndNull)
{
	// A default slice has null pointers, yet it can be measured and compared like any other empty
	// text.
	string_slice s;
	EXPECT_EQ(s.begin(), nullptr);
	EXPECT_EQ(s.end(), nullptr);
	EXPECT_TRUE(s.empty());
	EXPECT_EQ(s.length(), 0u);
	EXPECT_TRUE(s == "");
}

TEST(StringSlice, ConstructorsBorrowTheBytesWithoutTheTerminator)
{
	const char* text = "abcdef";
	string_slice whole(text);
	EXPECT_EQ(whole.begin(), text);
	EXPECT_EQ(whole.end(), text + 6);
	// The end pointer is exclusive: from text + 1 to text + 3 is "bc".
	string_slice range(text + 1, text + 3);
	EXPECT_EQ(Str(range), "bc");
	string_slice counted(text + 2, 3u);
	EXPECT_EQ(counted.begin(), text + 2);
	EXPECT_EQ(Str(counted), "cde");
	EXPECT_EQ(counted[1], 'd');
	string_slice assigned;
	assigned = text + 4;
	EXPECT_EQ(assigned.begin(), text + 4);
	EXPECT_EQ(Str(assigned), "ef");
}

// The slice has no terminator, so equality needs its end to coincide with the NUL of the other
// string: "ab" stops too early and "abcd" goes on too long.
TEST(StringSlice, EqualsZeroTerminatedStringOnlyWhenBothEndTogether)
{
	string_slice abc("abc");
	EXPECT_TRUE(abc == "abc");
	EXPECT_FALSE(abc != "abc");
	EXPECT_FALSE(abc == "ab");
	EXPECT_FALSE(abc == "abcd");
	EXPECT_FALSE(abc == "abd");
	EXPECT_FALSE(abc == "");
	EXPECT_TRUE(abc != "ab");
	// A slice holding a NUL is longer than any terminated string it starts.
	const char withNul[] = {'a', 0, 'b'};
	EXPECT_FALSE(string_slice(withNul, 3u) == "a");
}

TEST(StringSlice, EqualsSliceByLengthAndBytes)
{
	const char* text = "abcabc";
	EXPECT_TRUE(string_slice(text, 3u) == string_slice(text + 3, 3u));
	EXPECT_FALSE(string_slice(text, 3u) == string_slice(text, 2u));
	EXPECT_TRUE(string_slice(text, 3u) != string_slice(text + 1, 3u));
	// Empty slices are equal whatever they point at, null included.
	EXPECT_TRUE(string_slice() == string_slice(text, 0u));
}

// Bytes compare as signed chars, so those from 0x80 up sort before ASCII: "a\x80" comes before
// "a\x7F" because -128 is less than 127. When one text starts the other, the shorter comes first.
TEST(StringSlice, OrdersBySignedBytesWithPrefixesFirst)
{
	struct Case {
		string_slice a, b;
		bool less;
	} cases[] = {
		{"abc", "abd", true},     {"abd", "abc", false},    {"ab", "abc", true},
		{"abc", "ab", false},     {"abc", "abc", false},    {"", "a", true},
		{"", "", false},          {"\xC3\xA9", "A", true},  // 0xC3 is negative as a signed byte
		{"A", "\xC3\xA9", false}, {"a\x80", "a\x7F", true},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.a < c.b, c.less) << Str(c.a) << " < " << Str(c.b);
}

// The length is clamped to what is left after the position; simply adding 4 and UINT_MAX would
// wrap round to 3. A position past the end gives an empty slice at the end, so 10 in a text of 7
// starts at offset 7 and not at null.
TEST(StringSlice, SubstrClampsPositionAndLength)
{
	const char* text = "abcdefg";
	string_slice s(text);
	struct Case {
		unsigned int pos, length;
		const char* expected;
		unsigned int offset;
	} cases[] = {
		{2, 3, "cde", 2}, {10, 3, "", 7}, {4, UINT_MAX, "efg", 4}, {0, 100, "abcdefg", 0}, {7, 1, "", 7}, {5, 0, "", 5},
	};
	for (const Case& c : cases) {
		string_slice part = s.substr(c.pos, c.length);
		EXPECT_EQ(Str(part), c.expected) << c.pos << "," << c.length;
		EXPECT_EQ(part.begin(), text + c.offset) << "shares the bytes";
	}
}

TEST(StringSlice, EraseFirstAndResizeOnlyShorten)
{
	const char* text = "abcdef";
	string_slice s(text);
	s.eraseFirst(2);
	EXPECT_EQ(Str(s), "cdef");
	// A slice cannot tell whether bytes follow it, so resize() never lengthens it.
	s.resize(10);
	EXPECT_EQ(Str(s), "cdef");
	s.resize(2);
	EXPECT_EQ(Str(s), "cd");
	EXPECT_EQ(s.begin(), text + 2);
	// After resize(2) the slice ends at text + 4, and erasing more than it holds stops there.
	s.eraseFirst(10);
	EXPECT_TRUE(s.empty());
	EXPECT_EQ(s.begin(), text + 4);
}

TEST(StringSlice, CopyWritesUpToNBytesAndNoTerminator)
{
	string_slice s("abcdef");
	struct Case {
		unsigned int n, pos;
		const char* expected;
	} cases[] = {
		{3, 1, "bcd#####"},
		{10, 4, "ef######"},
		{3, 10, "########"},
		{0, 0, "########"},
	};
	for (const Case& c : cases) {
		// The filler shows which bytes were written, and the last byte ends the string for the
		// comparison. With n 10 and position 4 only "ef" is left to copy, so six fillers remain.
		char dst[9];
		memset(dst, '#', 8);
		dst[8] = 0;
		s.copy(dst, c.n, c.pos);
		EXPECT_STREQ(dst, c.expected) << c.n << "," << c.pos;
	}
}

// Leading white space and a sign are accepted, and conversion stops at the first character that
// doesn't fit. Text without a number gives 0, so the result alone can't tell "abc" from "0".
TEST(StringSlice, AsIntFollowsAtoi)
{
	struct Case {
		const char* text;
		int expected;
	} cases[] = {
		{"42", 42},
		{"  \t\n-17px", -17},
		{"+8", 8},
		{"", 0},
		{"abc", 0},
		{"12.9", 12},
		{"2147483647", INT_MAX},
		{"-2147483648", INT_MIN},
		{"99999999999999999999", INT_MAX},  // clamped, not overflowed
		{"-99999999999999999999", INT_MIN},
	};
	for (const Case& c : cases)
		EXPECT_EQ(string_slice(c.text).asInt(), c.expected) << c.text;
}

TEST(StringSlice, NumbersStopAtTheEndOfTheSlice)
{
	// The byte after the slice is a digit; it must not be read.
	const char* text = "1234";
	EXPECT_EQ(string_slice(text, 2u).asInt(), 12);
	EXPECT_DOUBLE_EQ(string_slice("2.55", 3u).asDouble(), 2.5);
	// An empty slice is 0 even though a digit stands where it points.
	EXPECT_EQ(string_slice(text, 0u).asInt(), 0);
}

// The digits that matter come after a hundred zeros, so a conversion through a short buffer that
// cuts the text would lose them. The fraction is 5e-101, and its exponent of 101 brings it back to
// 5.
TEST(StringSlice, LongNumbersConvertAsAWhole)
{
	std::string zeros(100, '0');
	std::string padded = "  " + zeros + "7";
	EXPECT_EQ(string_slice(padded.c_str()).asInt(), 7);
	std::string fraction = "0." + zeros + "5e101";
	EXPECT_DOUBLE_EQ(string_slice(fraction.c_str()).asDouble(), 5.0);
	std::string manyDigits = "1" + std::string(500, '0');
	EXPECT_EQ(string_slice(manyDigits.c_str()).asInt(), INT_MAX);
}

// The "e" of "em" has no digits after it, so it is no exponent and the number ends before it.
TEST(StringSlice, AsDoubleFollowsAtof)
{
	struct Case {
		const char* text;
		double expected;
	} cases[] = {
		{"1.5", 1.5}, {" -2.25em", -2.25}, {"1e3", 1000.0}, {".5", 0.5}, {"", 0.0}, {"x1", 0.0},
	};
	for (const Case& c : cases)
		EXPECT_DOUBLE_EQ(string_slice(c.text).asDouble(), c.expected) << c.text;
}

TEST(StringSlice, StartsAndEndsWith)
{
	string_slice s("prefix-body-suffix");
	EXPECT_TRUE(s.startsWith("prefix"));
	EXPECT_TRUE(s.startsWith(""));
	EXPECT_FALSE(s.startsWith("body"));
	EXPECT_TRUE(s.endsWith("suffix"));
	EXPECT_TRUE(s.endsWith(""));
	EXPECT_FALSE(s.endsWith("prefix"));
	// A prefix or suffix longer than the slice is simply no match, and nothing outside the slice
	// is compared.
	EXPECT_FALSE(string_slice("ab").startsWith("abc"));
	EXPECT_FALSE(string_slice("bc").endsWith("abc"));
}

// The bytes 0x89 and 0xA9 of the accented letters differ only by 0x20, as A and a do, so folding
// by that bit without a range check would match them. An empty part is found in every text, the
// empty one included.
TEST(StringSlice, ContainsCIFoldsOnlyASCIILetters)
{
	struct Case {
		const char* text;
		const char* part;
		bool expected;
	} cases[] = {
		{"Hello World", "WORLD", true},
		{"Hello World", "o w", true},
		{"HELLO", "hello", true},
		{"Hello", "", true},
		{"", "", true},
		{"Hello", "Hello!", false},
		{"Hello", "xyz", false},
		{"abc", "bd", false},
		{"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\xA9", false},  // no folding beyond ASCII
		{"[x]", "{X}", false},                              // '[' and '{' differ by the case bit but are not letters
		{"a@", "A`", false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(string_slice(c.text).containsCI(c.part), c.expected) << c.text << " / " << c.part;
}

// Form feed and vertical tab stay, although isspace() counts them as white space, and so does a
// no-break space in UTF-8. Inner spaces are untouched.
TEST(StringSlice, TrimRemovesOnlySpaceTabCRAndLF)
{
	struct Case {
		const char* text;
		const char* expected;
	} cases[] = {
		{"  abc  ", "abc"},         {" \t\r\n", ""},        {"", ""},
		{"\fabc\n", "\fabc"},       {"\v x \v", "\v x \v"}, {"a b", "a b"},
		{"\xC2\xA0x", "\xC2\xA0x"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Str(string_slice(c.text).trim()), c.expected) << c.text;
}

// Without the separator, the whole text comes before it and the rest is empty. An empty separator
// matches at the very start, so everything goes to the rest.
TEST(StringSlice, SeparateSplitsAtTheFirstOccurrence)
{
	struct Case {
		const char* text;
		const char* separator;
		const char* before;
		const char* rest;
	} cases[] = {
		{"key: value", ": ", "key", "value"},
		{"key: value", "=", "key: value", ""},
		{"a=b=c", "=", "a", "b=c"},
		{"=x", "=", "", "x"},
		{"x=", "=", "x", ""},
		{"abc", "", "", "abc"},
		{"ab", "abc", "ab", ""},
		{"", "=", "", ""},
	};
	for (const Case& c : cases) {
		// Starting from a text that no case expects shows that rest is set even when the separator
		// is missing.
		string_slice rest("unset");
		string_slice before = string_slice(c.text).separate(c.separator, &rest);
		EXPECT_EQ(Str(before), c.before) << c.text << " on " << c.separator;
		EXPECT_EQ(Str(rest), c.rest) << c.text << " on " << c.separator;
		// The rest may be left out by passing null.
		EXPECT_EQ(Str(string_slice(c.text).separate(c.separator, nullptr)), c.before);
	}
}
