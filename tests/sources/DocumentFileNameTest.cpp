/*
 * Checks how a document's title becomes a file name: unfit characters are replaced, blanks run
 * together, an extension already there is not doubled, and a long title is cut to fit. The names
 * are asked for by number, where 1 adds nothing and higher numbers go before the extension.
 */
#include "sources/DocumentFileName.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Passes the length along with the data, so that a title with a NUL byte inside arrives whole.
std::string NameOf(const std::string& title, const std::string& extension, int number = 1)
{
	return DocumentFileName(string_slice(title.data(), (unsigned int) title.size()), extension).Choice(number);
}

TEST(DocumentFileName, TitlesBecomeOnePlainName)
{
	struct Case {
		std::string title;
		const char* name;
	} cases[] = {
		{"Trip notes", "Trip notes.xhtml"},
		{"a/b/c", "a\\b\\c.xhtml"},
		{std::string("nul\0inside", 10), "nul_inside.xhtml"},
		{".profile", "_profile.xhtml"},
		{"..", "_..xhtml"},
		{"\n Line\r\n\tbreaks  \n", "Line breaks.xhtml"},
		{"Page.XHTML", "Page.xhtml"},
		{"Page .xhtml", "Page.xhtml"},
		{"Page.xml", "Page.xml.xhtml"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(NameOf(c.title, ".xhtml"), c.name) << c.title;
	EXPECT_EQ(NameOf("Letter", ".xml", 2), "Letter 2.xml");
	EXPECT_EQ(NameOf("Letter", ".xml", 12), "Letter 12.xml");
}

TEST(DocumentFileName, NothingLeftIsNoName)
{
	for (const char* title : {"", " ", "\n\t "}) {
		std::string text = title;
		EXPECT_FALSE(DocumentFileName(string_slice(text.data(), (unsigned int) text.size()), ".xml").IsUsable())
			<< "[" << text << "]";
	}
	EXPECT_TRUE(DocumentFileName("x", ".xml").IsUsable());
}

// A title longer than a file name may be is cut between characters, with
// room left for the number and the extension.
TEST(DocumentFileName, LongTitlesAreCutBetweenCharacters)
{
	std::string title;
	for (int i = 0; i < 200; ++i)
		title += "\u00e9";  // two bytes each
	for (int number : {1, 2, 100}) {
		std::string name = NameOf(title, ".xhtml", number);
		std::string suffix = (number > 1 ? " " + std::to_string(number) : std::string()) + ".xhtml";
		EXPECT_LE(name.size(), DocumentFileName::longestName);
		// With characters of two bytes at most one byte can stay unused, so a shorter name was cut
		// too early.
		EXPECT_GT(name.size(), DocumentFileName::longestName - 2);
		ASSERT_EQ(name.compare(name.size() - suffix.size(), suffix.size(), suffix), 0) << name;
		std::string kept = name.substr(0, name.size() - suffix.size());
		// An odd count would mean that an é was cut in half.
		EXPECT_EQ(kept.size() % 2, 0u) << number;
		EXPECT_EQ(kept, title.substr(0, kept.size()));
	}
}

}  // namespace
