/*
 * Checks conversion between UTF-8 and the other encodings in both directions, along with name
 * lookup, the test of what an encoding can hold, and the stepping through UTF-8 one character at a
 * time. Most tests walk a table of cases and label failures with the encoding or the input. Two
 * helpers carry the conversions: one decodes bytes to UTF-8 and can report success and the offset
 * of the failure, the other encodes UTF-8 back to bytes. Both build a fresh converter for each
 * call, so no state passes between cases.
 */
#include "foundation/TextEncoding.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string Decoded(TextEncoding::Kind kind, const std::string& bytes, bool* ok = nullptr, unsigned int* bad = nullptr)
{
	qstring out;
	unsigned int badOffset = 0;
	// The slice takes its length from the string, not from a terminator, so zero bytes inside
	// UTF-16 input reach the decoder.
	bool decoded = TextEncoding(kind).Decode(string_slice(bytes.data(), (unsigned int) bytes.size()), out, &badOffset);
	if (ok)
		*ok = decoded;
	if (bad)
		*bad = badOffset;
	return std::string(out.data(), (size_t) out.length());
}

std::string Encoded(TextEncoding::Kind kind, const std::string& utf8)
{
	qstring out;
	TextEncoding(kind).Encode(string_slice(utf8.data(), (unsigned int) utf8.size()), out);
	return std::string(out.data(), (size_t) out.length());
}

}  // namespace

TEST(TextEncoding, NamesAsDeclarationsGiveThem)
{
	// For unknown names only the return value is checked; their kind column is filler.
	struct Case {
		const char* name;
		bool known;
		TextEncoding::Kind kind;
	} cases[] = {
		{"UTF-8", true, TextEncoding::UTF8},
		{"utf8", true, TextEncoding::UTF8},
		{"ISO-8859-1", true, TextEncoding::Latin1},
		{"iso-8859-1", true, TextEncoding::Latin1},
		{"Latin1", true, TextEncoding::Latin1},
		{"ISO-8859-15", true, TextEncoding::Latin9},
		{"Windows-1252", true, TextEncoding::Windows1252},
		{"CP1252", true, TextEncoding::Windows1252},
		{"US-ASCII", true, TextEncoding::ASCII},
		{"UTF-16LE", true, TextEncoding::UTF16LE},
		{"Shift_JIS", false, TextEncoding::UTF8},
		{"ISO-8859-1x", false, TextEncoding::UTF8},
		{"ISO-8859", false, TextEncoding::UTF8},
		{"", false, TextEncoding::UTF8},
	};
	for (const Case& c : cases) {
		TextEncoding encoding;
		EXPECT_EQ(TextEncoding::FromName(c.name, &encoding), c.known) << c.name;
		if (c.known) {
			EXPECT_EQ(encoding.GetKind(), c.kind) << c.name;
		}
	}
	EXPECT_STREQ(TextEncoding(TextEncoding::Windows1252).Name(), "windows-1252");
}

TEST(TextEncoding, EverySingleByteReadsAndWritesBackAsItself)
{
	// Byte 0 is included, so this also covers text with an embedded NUL.
	std::string all;
	for (int b = 0; b < 256; ++b)
		all += (char) b;
	// Only encodings that give all 256 bytes a character can pass. Windows-1252 does so by reading
	// its unassigned 0x81 as U+0081.
	for (TextEncoding::Kind kind : {TextEncoding::Latin1, TextEncoding::Latin9, TextEncoding::Windows1252}) {
		std::string utf8 = Decoded(kind, all);
		EXPECT_EQ(Encoded(kind, utf8), all) << TextEncoding(kind).Name();
	}
}

TEST(TextEncoding, CharactersOfEachEncoding)
{
	// UTF-16 rows need explicit lengths because a literal would end at its first zero byte. The
	// byte order mark is kept as a character, EF BB BF in UTF-8. The units D83D DE00 join as
	// 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
	struct Case {
		TextEncoding::Kind kind;
		std::string bytes;
		std::string utf8;
	} cases[] = {
		{TextEncoding::Latin1, "caf\xE9 \x80", "caf\xC3\xA9 \xC2\x80"},
		{TextEncoding::Windows1252, "\x93quoted\x94 \x80 \x81 \xE9",
	     "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x82\xAC \xC2\x81 \xC3\xA9"},
		{TextEncoding::Latin9, "\xA4 \xBD \xE9", "\xE2\x82\xAC \xC5\x93 \xC3\xA9"},
		{TextEncoding::UTF16LE,
	     std::string("\xFF\xFE"
	                 "a\0\xE9\0\x3D\xD8\x00\xDE",
	                 10),
	     "\xEF\xBB\xBF"
	     "a\xC3\xA9\xF0\x9F\x98\x80"},
		{TextEncoding::UTF16BE, std::string("\xFE\xFF\0a\x20\xAC", 6),
	     "\xEF\xBB\xBF"
	     "a\xE2\x82\xAC"},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(Decoded(c.kind, c.bytes), c.utf8) << TextEncoding(c.kind).Name();
		EXPECT_EQ(Encoded(c.kind, c.utf8), c.bytes) << TextEncoding(c.kind).Name();
	}
}

TEST(TextEncoding, WhatEachEncodingCanHold)
{
	struct Case {
		TextEncoding::Kind kind;
		int codePoint;
		bool held;
	} cases[] = {
		{TextEncoding::ASCII, 'a', true},           {TextEncoding::ASCII, 0xE9, false},
		{TextEncoding::Latin1, 0xE9, true},         {TextEncoding::Latin1, 0x20AC, false},
		{TextEncoding::Latin9, 0x20AC, true},       {TextEncoding::Latin9, 0xA4, false},
		{TextEncoding::Windows1252, 0x201C, true},  {TextEncoding::Windows1252, 0x0100, false},
		{TextEncoding::Windows1252, 0x0085, false},  // 0x85 is the ellipsis there
		{TextEncoding::UTF16LE, 0x1F600, true},     {TextEncoding::UTF8, 0x1F600, true},
	};
	for (const Case& c : cases)
		EXPECT_EQ(TextEncoding(c.kind).CanHold(c.codePoint), c.held)
			<< TextEncoding(c.kind).Name() << " " << c.codePoint;
	// Written anyway, a character the encoding lacks is a question mark.
	EXPECT_EQ(Encoded(TextEncoding::Latin1, "1 \xE2\x82\xAC"), "1 ?");
	// One question mark stands for the whole character, not for each of its two UTF-8 bytes.
	EXPECT_EQ(Encoded(TextEncoding::ASCII, "caf\xC3\xA9"), "caf?");
}

TEST(TextEncoding, BrokenUTF16IsRefusedWhereItBreaks)
{
	// The offset counts bytes and points at the start of the broken unit, so "a" followed by a
	// lone surrogate fails at 2.
	struct Case {
		std::string bytes;
		unsigned int badOffset;
	} cases[] = {
		{std::string("a\0b", 3), 2},         // odd length
		{std::string("a\0\x00\xDC", 4), 2},  // a low surrogate alone
		{std::string("\x3D\xD8"
	                 "b\0",
	                 4),
	     0},                                 // a high surrogate without its pair
		{std::string("a\0\x3D\xD8", 4), 2},  // ... at the end
	};
	for (const Case& c : cases) {
		bool ok = true;
		// No case expects 99, so a match shows the helper filled it in.
		unsigned int bad = 99;
		Decoded(TextEncoding::UTF16LE, c.bytes, &ok, &bad);
		EXPECT_FALSE(ok);
		EXPECT_EQ(bad, c.badOffset);
	}
}

TEST(TextEncoding, NextCodePointReplacesWhatIsNotUTF8)
{
	// Malformed input consumes one byte, so a caller's loop still advances. Decoded naively, C0 AF
	// would give 0x2F, a slash, and F4 90 80 80 would give 0x110000.
	struct Case {
		std::string bytes;
		int codePoint;
		int length;
	} cases[] = {
		{"a", 'a', 1},
		{"\xC3\xA9", 0xE9, 2},
		{"\xE2\x82\xAC", 0x20AC, 3},
		{"\xF0\x9F\x98\x80", 0x1F600, 4},
		{"\xC0\xAF", 0xFFFD, 1},      // overlong
		{"\xED\xA0\x80", 0xFFFD, 1},  // a surrogate
		{"\xE2\x82", 0xFFFD, 1},      // cut short
		{"\x80", 0xFFFD, 1},
		{"\xF4\x90\x80\x80", 0xFFFD, 1},  // beyond U+10FFFF
	};
	for (const Case& c : cases) {
		// The call moves this pointer forward, and its distance from the start is the length
		// consumed.
		const char* p = c.bytes.data();
		EXPECT_EQ(TextEncoding::NextCodePoint(p, c.bytes.data() + c.bytes.size()), c.codePoint) << c.bytes;
		EXPECT_EQ(p - c.bytes.data(), c.length) << c.bytes;
	}
}
