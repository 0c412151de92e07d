/*
 * Checks the two halves of a menu shortcut: the name built from a pressed key and its modifiers,
 * and the search of a menu document for the item bound to that name. The halves meet only in the
 * text of the name, so its spelling, letter case and prefix order must agree with the key
 * attributes in the menu. A last test pins the menu's colours.
 */
#include "app/MenuDirector.h"

#include "app/Keys.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/XMLParser.h"
#include "style/StyleParser.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Copies the slice's bytes, so a key constant can stand in the table beside plain strings.
std::string Bytes(string_slice s)
{
	return std::string(s.begin(), s.length());
}

struct KeyCase {
	std::string key;
	int modifiers;
	const char* name;
};

// The letter's case never decides the prefix: "X" with the command modifier alone gives Cmd-X, and
// Shift appears only when its modifier is set.
TEST(MakeKeyName, NamesEveryKindOfKeyWithItsPrefixesInOrder)
{
	const int cmd = Keys::commandModifier;
	const int shift = Keys::shiftModifier;
	const int opt = Keys::optionModifier;
	const int ctrl = Keys::controlModifier;
	const KeyCase cases[] = {
		{"x", cmd, "Cmd-X"},
		{"X", cmd, "Cmd-X"},
		{"z", cmd | shift, "Cmd-Shift-Z"},
		{"Z", cmd | shift, "Cmd-Shift-Z"},
		// The command prefix always comes first, control last.
		{"x", opt | cmd, "Cmd-Opt-X"},
		{"q", ctrl | shift | opt | cmd, "Cmd-Opt-Shift-Ctrl-Q"},
		{"5", cmd, "Cmd-5"},
		{",", cmd, "Cmd-,"},
		{"a", 0, "A"},
		{Bytes(Keys::PageUpKey), cmd, "Cmd-PageUp"},
		{Bytes(Keys::PageDownKey), 0, "PageDown"},
		{Bytes(Keys::HomeKey), 0, "Home"},
		{Bytes(Keys::EndKey), 0, "End"},
		{Bytes(Keys::UpArrowKey), shift, "Shift-UpArrow"},
		{Bytes(Keys::DownArrowKey), 0, "DownArrow"},
		{Bytes(Keys::LeftArrowKey), opt, "Opt-LeftArrow"},
		{Bytes(Keys::RightArrowKey), 0, "RightArrow"},
		{Bytes(Keys::EscKey), cmd, "Cmd-Esc"},
		{Bytes(Keys::DelKey), 0, "Del"},
		{"\x08", cmd, "Cmd-Backspace"},
		// A character of several bytes stays as it is: no case change.
		{"\xC3\xA9", cmd, "Cmd-\xC3\xA9"},
	};
	for (const KeyCase& c : cases) {
		// The slice is built with an explicit length over the case's own string, which outlives
		// the call.
		string_slice key(c.key.data(), (unsigned int) c.key.size());
		EXPECT_EQ(Str(MenuDirector::MakeKeyName(key, c.modifiers)), c.name) << c.name;
	}
}

class FindKeyAction : public testing::Test {
protected:
	// Must run before Find, which reads the document made here.
	Element* Parse(const std::string& xml)
	{
		text = xml;
		document.reset(XMLParser(string_slice(text.data(), (unsigned int) text.size())).Parse());
		return document->DocumentElement();
	}
	std::string Find(const char* keyName)
	{
		return Str(MenuDirector::FindKeyActionIn(keyName, document->DocumentElement()));
	}

	// Declared before the document, so it is destroyed after it and the parsed bytes outlast the
	// tree.
	std::string text;
	std::unique_ptr<Document> document;
};

// Cmd-S is bound twice, to Save() and later to Second(), and the earlier one in document order is
// returned. "Cmd-" begins every key here yet finds nothing, since the whole name must match.
TEST_F(FindKeyAction, FindsTheBoundActionAtAnyDepthAndNothingForAnUnboundKey)
{
	Parse("<menu>"
	      "<menu-item key='Cmd-S' action='Save()'>Save</menu-item>"
	      "text between"
	      "<group><!-- a comment --><sub><long-menu-item key='Cmd-Shift-Z' action='Redo()'/></sub></group>"
	      "<menu-item key='Cmd-x' action='Lower()'/>"
	      "<menu-item key='Cmd-S' action='Second()'/>"
	      "</menu>");
	EXPECT_EQ(Find("Cmd-S"), "Save()") << "the first binding wins";
	EXPECT_EQ(Find("Cmd-Shift-Z"), "Redo()") << "an item nested in another element is found";
	EXPECT_EQ(Find("Cmd-J"), "");
	EXPECT_EQ(Find("Cmd-X"), "") << "a key named in lower case never matches a name built for a key";
	EXPECT_EQ(Find("Cmd-"), "");
}

// The search goes down through a section but stops at an item, even one whose own key doesn't
// match: Cmd-B sits inside the Cmd-A item and is not found.
TEST_F(FindKeyAction, DoesNotLookInsideAnItem)
{
	Parse("<menu>"
	      "<menu-item key='Cmd-A' action='Outer()'><menu-item key='Cmd-B' action='Inner()'/></menu-item>"
	      "<section><menu-item key='Cmd-C' action='Deep()'/></section>"
	      "</menu>");
	EXPECT_EQ(Find("Cmd-B"), "");
	EXPECT_EQ(Find("Cmd-A"), "Outer()");
	EXPECT_EQ(Find("Cmd-C"), "Deep()");
}

TEST(MenuColours, TheBorderIsTranslucentGreen)
{
	// The alpha in the string is 128 on the 0 to 255 scale, about half, not a fraction as in CSS.
	EXPECT_EQ(MenuDirector::borderColor, StyleParser::ParseColor("rgba(0, 255, 0, 128)"));
	EXPECT_EQ(MenuDirector::bgndColor, (rgb_color{255, 255, 255, 192}));
}

}  // namespace
