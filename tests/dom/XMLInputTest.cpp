#include "dom/NotXMLException.h"
#include "dom/XMLInput.h"

#include <gtest/gtest.h>
#include <string>

namespace {

string_slice Slice(const std::string& text)
{
	return string_slice(text.data(), (unsigned int) text.size());
}

// The reason the bytes are refused, or "" when they are read.
std::string Refusal(const std::string& bytes)
{
	try {
		XMLInput input(Slice(bytes));
	}
	catch (const NotXMLException& e) {
		return e.Reason();
	}
	return std::string();
}

}  // namespace

TEST(XMLInput, WhatCountsAsXML)
{
	const std::string noElement = "it isn't an XML document (it doesn't start with an element)";
	struct Case {
		std::string bytes;
		std::string refusal;
	} cases[] = {
		{"<doc/>", ""},
		{"", ""},
		{"  \n\t", ""},
		{"\n\n  <doc>text</doc>", ""},
		{"\xEF\xBB\xBF<doc/>", ""},
		{"<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<?style x?>\n<doc/>", ""},
		{"<!DOCTYPE html>\n<html/>", ""},
		{"<!-- only a comment -->", ""},
		{"<r:doc xmlns:r='x'/>", ""},
		{"<\xC3\xA9t\xC3\xA9/>", ""},
		{"<doc", ""},  // broken XML is the parser's to report, with its place
		{"<?xml version='1.0'", ""},
		{"A note, not XML.\n<b>bold</b>\n", noElement},
		{"From: Ann <ann@example.org>\nSubject: hi\n\nHello\n", noElement},
		{"<ann@example.org> wrote:\n> quoted\n", noElement},
		{"<3 you\n", noElement},
		{"< doc/>", noElement},
		{"</doc>", noElement},
		{"<?xml version='1.0'?>\nplain text", noElement},
		{"<!-- c --> text <doc/>", noElement},
		{"\x89PNG\r\n\x1a\n", noElement},
		{std::string("<doc>\nab\0cd</doc>", 17),
	     "it isn't an XML document (it holds binary data: a zero byte at line 2, column 3)"},
		{"<?xml version='1.0' encoding='Shift_JIS'?><doc/>",
	     "it is written in the encoding \"Shift_JIS\", which Tarnwick can't read"},
		{std::string("\xFF\xFE<\0d\0", 6), ""},
		{std::string("\xFF\xFE<\0d", 5), "it isn't valid UTF-16LE text (byte 5 doesn't decode)"},
		{std::string("\xFF\xFEh\0i\0", 6), noElement},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Refusal(c.bytes), c.refusal) << c.bytes;
}

TEST(XMLInput, EncodingsAreFoundAndDecodedIntoTheText)
{
	struct Case {
		std::string bytes;
		TextEncoding::Kind kind;
		std::string text;  // "": the bytes themselves, borrowed
	} cases[] = {
		{"<doc>caf\xC3\xA9</doc>", TextEncoding::UTF8, ""},
		{"<?xml version='1.0' encoding='utf-8'?><d/>", TextEncoding::UTF8, ""},
		{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><d>caf\xE9</d>", TextEncoding::Latin1,
	     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><d>caf\xC3\xA9</d>"},
		{"<?xml version='1.0' encoding = 'windows-1252' ?><d>\x93q\x94</d>", TextEncoding::Windows1252,
	     "<?xml version='1.0' encoding = 'windows-1252' ?><d>\xE2\x80\x9Cq\xE2\x80\x9D</d>"},
		{"<?xml version='1.0' encoding='US-ASCII'?><d/>", TextEncoding::ASCII, ""},
		// A byte order mark wins over the declaration.
		{"\xEF\xBB\xBF<?xml version='1.0' encoding='ISO-8859-1'?><d>\xC3\xA9</d>", TextEncoding::UTF8, ""},
		{std::string("\xFE\xFF\0<\0d\0/\0>", 10), TextEncoding::UTF16BE, "\xEF\xBB\xBF<d/>"},
		// UTF-16 without the mark, told by the declaration's first bytes.
		{std::string("<\0?\0x\0m\0l\0 \0?\0>\0<\0d\0/\0>\0", 24), TextEncoding::UTF16LE, "<?xml ?><d/>"},
		{std::string("\0<\0?\0x\0m\0l\0 \0?\0>\0<\0d\0/\0>", 24), TextEncoding::UTF16BE, "<?xml ?><d/>"},
		// UTF-16 declared on bytes that are not: they read as UTF-8.
		{"<?xml version='1.0' encoding='UTF-16'?><d/>", TextEncoding::UTF8, ""},
		// "encoding" outside the declaration, or as part of another name, means nothing.
		{"<d encoding='ISO-8859-1'>\xC3\xA9</d>", TextEncoding::UTF8, ""},
		{"<?xml version='1.0' myencoding='ISO-8859-1'?><d>\xC3\xA9</d>", TextEncoding::UTF8, ""},
		// White space before the target is read past, as the parser reads it.
		{"<?  xml version='1.0' encoding='ISO-8859-1'?><d>\xE9</d>", TextEncoding::Latin1,
	     "<?  xml version='1.0' encoding='ISO-8859-1'?><d>\xC3\xA9</d>"},
		{"<?xmlish encoding='ISO-8859-1'?><d>\xC3\xA9</d>", TextEncoding::UTF8, ""},
	};
	for (const Case& c : cases) {
		XMLInput input(Slice(c.bytes));
		EXPECT_EQ(input.Encoding().GetKind(), c.kind) << c.bytes;
		if (c.text.empty()) {
			EXPECT_EQ(input.Text().begin(), c.bytes.data()) << "borrowed: " << c.bytes;
			EXPECT_EQ(input.Text().length(), c.bytes.size());
		}
		else {
			EXPECT_EQ(std::string(input.Text().begin(), input.Text().length()), c.text) << c.bytes;
		}
	}
}
