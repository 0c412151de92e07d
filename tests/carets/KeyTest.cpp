#include "CaretFixture.h"
#include "app/Keys.h"
#include "selection/GlyphsSelection.h"

#include <string>

namespace {

const std::string backspace = "\b";
const std::string del = "\x7f";

}  // namespace

TEST_F(CaretTest, TypingShowsSmartQuotesAndKeepsASCII)
{
	Open("<doc><p>ab</p></doc>");
	CaretAt(0, 2);
	Type(" it's \"ok\"");
	EXPECT_EQ(Xml(), "<doc><p>ab it&apos;s &quot;ok&quot;</p></doc>");
	EXPECT_EQ(Caret(), "glyphs 12 [”|]");
	std::string dump = Dump();
	EXPECT_NE(dump.find("SmartenedWord \"it’s\""), std::string::npos) << dump;
	EXPECT_NE(dump.find("SmartDoubleQuote \"“\""), std::string::npos) << dump;
}

// A hyphen typed before another one makes a dash of the two: the caret,
// which cannot stand inside the dash, stands after it.
TEST_F(CaretTest, AHyphenTypedBeforeAnotherKeepsTheCaretAfterTheDash)
{
	Open("<doc><p>a-b</p></doc>");
	CaretAt(0, 1);
	ASSERT_EQ(Caret(), "character 1 [a|-b]");
	Type("-");
	EXPECT_EQ(Xml(), "<doc><p>a--b</p></doc>");
	EXPECT_EQ(Caret(), "glyphs 3 [\xE2\x80\x94|b]");
	Type("c");
	EXPECT_EQ(Xml(), "<doc><p>a--cb</p></doc>");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>a--b</p></doc>");
	EXPECT_NE(CurrentCaret(), nullptr);
}

TEST_F(CaretTest, TypingInsideAWordAndOnASpace)
{
	Open("<doc><p>abc de</p></doc>");
	CaretAt(0, 1);
	ASSERT_EQ(Caret(), "character 1 [a|bc]");
	Type("X");
	EXPECT_EQ(Xml(), "<doc><p>aXbc de</p></doc>");
	EXPECT_EQ(Caret(), "character 2 [aX|bc]");
	// On the space the typed word gets a space of its own.
	CaretAt(0, 4);
	ASSERT_EQ(Caret(), "glyphs 4 [aXbc| ]");
	Key(Keys::RightArrowKey);
	ASSERT_EQ(Caret(), "words 4 [ ]");
	Type("y");
	EXPECT_EQ(Xml(), "<doc><p>aXbc y de</p></doc>");
}

TEST_F(CaretTest, BackspaceAndDeleteTakeWholeCharacters)
{
	struct Case {
		const char* text;
		int offset;
		std::string key;
		const char* after;
		const char* caret;
	} cases[] = {
		{"caf\xC3\xA9", 5, backspace, "caf", "glyphs 3 [caf|]"},
		{"a\xC3\xA9"
	     "b",
	     3, backspace, "ab", "character 1 [a|b]"},
		{"a\xC3\xA9"
	     "b",
	     1, del, "ab", "character 1 [a|b]"},
		{"\xC3\xA9"
	     "b",
	     0, del, "b", "glyphs 0 [|b]"},
		{"ab cd", 2, backspace, "a cd", "glyphs 1 [a| ]"},
		{"ab cd", 3, backspace, "abcd", "character 2 [ab|cd]"},
		{"ab cd", 2, del, "abcd", "character 2 [ab|cd]"},
		// Inside a longer space the caret is on it: the whole space goes.
		{"ab  cd", 3, backspace, "abcd", "character 2 [ab|cd]"},
		{"ab  cd", 3, del, "abcd", "character 2 [ab|cd]"},
		{"ab cd", 5, del, "ab cd", "glyphs 5 [cd|]"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.offset));
		Open(std::string("<doc><p>") + c.text + "</p></doc>");
		CaretAt(0, c.offset);
		Key(string_slice(c.key.data(), (unsigned int) c.key.size()));
		EXPECT_EQ(Xml(), std::string("<doc><p>") + c.after + "</p></doc>");
		EXPECT_EQ(Caret(), c.caret);
	}
}

TEST_F(CaretTest, ReturnSplitsParagraphs)
{
	struct Case {
		const char* xml;
		int text, offset;
		const char* after;
	} cases[] = {
		// At the end: a new empty paragraph of the same kind.
		{"<doc><p>ab</p></doc>", 0, 2, "<doc><p>ab</p><p></p></doc>"},
		// In the middle: the paragraph cut in two.
		{"<doc><p>abcd</p></doc>", 0, 2, "<doc><p>ab</p><p>cd</p></doc>"},
		// Inside an inline element: the element is cut too.
		{"<doc><p>a<em>bc</em>d</p></doc>", 1, 1, "<doc><p>a<em>b</em></p><p><em>c</em>d</p></doc>"},
		// At the end of an inline element: cut after it.
		{"<doc><p>a<em>bc</em>d</p></doc>", 1, 2, "<doc><p>a<em>bc</em></p><p>d</p></doc>"},
		// The stylesheet names the block that leaves a quote.
		{"<doc><quote><p>abcd</p></quote></doc>", 0, 2,
	     "<doc><quote><p>ab</p></quote><p></p><quote><p>cd</p></quote></doc>"},
		// At the quote's very end the new block follows it, with no empty
		// quote left after.
		{"<doc><quote><p>abcd</p></quote></doc>", 0, 4, "<doc><quote><p>abcd</p></quote><p></p></doc>"},
		// At the end of a paragraph inside it, the quote is cut after that
		// paragraph.
		{"<doc><quote><p>ab</p><p>cd</p></quote></doc>", 0, 2,
	     "<doc><quote><p>ab</p></quote><p></p><quote><p>cd</p></quote></doc>"},
		// Preformatted text takes a line feed.
		{"<doc><pre>ab</pre></doc>", 0, 1, "<doc><pre>a\nb</pre></doc>"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.xml);
		Open(c.xml);
		CaretAt(c.text, c.offset);
		std::string before = Caret();
		Key("\n");
		EXPECT_EQ(Xml(), c.after);
		// Undo brings back the text and the caret where it was.
		Undo();
		EXPECT_EQ(Xml(), c.xml);
		EXPECT_EQ(Caret(), before);
		Redo();
		EXPECT_EQ(Xml(), c.after);
	}
}

TEST_F(CaretTest, TypingAfterReturnFillsTheNewParagraph)
{
	Open("<doc><p>ab</p></doc>");
	CaretAt(0, 2);
	Key("\n");
	EXPECT_EQ(Caret(), "glyphs 0 [|]");
	Type("cd");
	EXPECT_EQ(Xml(), "<doc><p>ab</p><p>cd</p></doc>");
	Key("\n");
	Key("\n");
	EXPECT_EQ(Xml(), "<doc><p>ab</p><p>cd</p><p></p><p></p></doc>");
}

TEST_F(CaretTest, BackspaceAtTheStartOfAParagraphMerges)
{
	Open("<doc><p>ab</p><p>cd</p></doc>");
	CaretAt(1, 0);
	Key("\b");
	EXPECT_EQ(Xml(), "<doc><p>abcd</p></doc>");
	EXPECT_EQ(Caret(), "glyphs 0 [|cd]");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>ab</p><p>cd</p></doc>");
	EXPECT_EQ(Caret(), "glyphs 0 [|cd]");
	// The first paragraph has nothing to merge into.
	CaretAt(0, 0);
	Key("\b");
	EXPECT_EQ(Xml(), "<doc><p>ab</p><p>cd</p></doc>");
	EXPECT_EQ(Caret(), "glyphs 0 [|ab]");
}

TEST_F(CaretTest, BackspaceAtTheStartOfALaterTextDoesNothing)
{
	Open("<doc><p>ab<em>cd</em></p></doc>");
	CaretAt(1, 0);
	Key("\b");
	EXPECT_EQ(Xml(), "<doc><p>ab<em>cd</em></p></doc>");
}

TEST_F(CaretTest, ArrowsStepThroughCharactersWordsAndBlocks)
{
	Open("<doc><p>ab c\xC3\xA9</p><p>x</p></doc>");
	CaretAt(0, 0);
	const char* rightward[] = {
		"character 1 [a|b]", "glyphs 2 [ab| ]", "words 2 [ ]",   "glyphs 3 [ |cé]", "character 4 [c|é]",
		"glyphs 6 [cé|]",    "blocks [p|p]",    "glyphs 0 [|x]", "glyphs 1 [x|]",
	};
	for (const char* expected : rightward) {
		Key(Keys::RightArrowKey);
		EXPECT_EQ(Caret(), expected);
	}
	// The end of the document: the caret stays.
	Key(Keys::RightArrowKey);
	EXPECT_EQ(Caret(), "glyphs 1 [x|]");
	const char* leftward[] = {
		"glyphs 0 [|x]", "blocks [p|p]",    "glyphs 6 [cé|]",    "character 4 [c|é]", "glyphs 3 [ |cé]",
		"words 2 [ ]",   "glyphs 2 [ab| ]", "character 1 [a|b]", "glyphs 0 [|ab]",
	};
	for (const char* expected : leftward) {
		Key(Keys::LeftArrowKey);
		EXPECT_EQ(Caret(), expected);
	}
	Key(Keys::LeftArrowKey);
	EXPECT_EQ(Caret(), "glyphs 0 [|ab]");
	EXPECT_EQ(Xml(), "<doc><p>ab c\xC3\xA9</p><p>x</p></doc>");
}

TEST_F(CaretTest, CtrlArrowsMoveByWords)
{
	Open("<doc><p>one two three</p><p>x</p></doc>");
	CaretAt(0, 1);
	const char* rightward[] = {"words 3 [ ]", "words 7 [ ]", "glyphs 13 [three|]", "blocks [p|p]", "glyphs 0 [|x]"};
	for (const char* expected : rightward) {
		Key(Keys::RightArrowKey, Keys::optionModifier);
		EXPECT_EQ(Caret(), expected);
	}
	CaretAt(0, 10);
	const char* leftward[] = {"words 7 [ ]", "words 3 [ ]", "glyphs 0 [|one]"};
	for (const char* expected : leftward) {
		Key(Keys::LeftArrowKey, Keys::optionModifier);
		EXPECT_EQ(Caret(), expected);
	}
}

TEST_F(CaretTest, PasteInsertsPlainTextOverSeveralLines)
{
	Open("<doc><p>ab cd</p></doc>");
	CaretAt(0, 1);
	Paste("x\ny <b>");
	EXPECT_EQ(Xml(), "<doc><p>ax\ny &lt;b&gt;b cd</p></doc>");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>ab cd</p></doc>");
	EXPECT_EQ(Caret(), "character 1 [a|b]");
	// On a space the pasted text gets a space of its own.
	CaretAt(0, 2);
	Key(Keys::RightArrowKey);
	ASSERT_EQ(Caret(), "words 2 [ ]");
	Paste("1\n2");
	EXPECT_EQ(Xml(), "<doc><p>ab 1\n2 cd</p></doc>");
	// In preformatted text the line feeds are line breaks.
	Open("<doc><pre>ab</pre></doc>");
	CaretAt(0, 2);
	Paste("c\nd");
	EXPECT_EQ(Xml(), "<doc><pre>abc\nd</pre></doc>");
	EXPECT_NE(Dump().find("LineBreak"), std::string::npos);
}

TEST_F(CaretTest, UndoAndRedoRestoreTextAndCaret)
{
	Open("<doc><p>hello world</p></doc>");
	CaretAt(0, 5);
	Type("!!");
	Key("\b");
	EXPECT_EQ(Xml(), "<doc><p>hello! world</p></doc>");
	CaretAt(0, 9);
	Key("\n");
	EXPECT_EQ(Xml(), "<doc><p>hello! wo</p><p>rld</p></doc>");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>hello! world</p></doc>");
	EXPECT_EQ(Caret(), "character 9 [wo|rld]");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>hello world</p></doc>");
	EXPECT_EQ(Caret(), "glyphs 5 [hello| ]");
	Redo();
	EXPECT_EQ(Xml(), "<doc><p>hello! world</p></doc>");
	Redo();
	EXPECT_EQ(Xml(), "<doc><p>hello! wo</p><p>rld</p></doc>");
}

TEST_F(CaretTest, TabOutsidePreformattedTextTypesNothing)
{
	Open("<doc><p>ab</p><pre>cd</pre></doc>");
	CaretAt(0, 1);
	Key("\t");
	Key(Keys::EscKey);
	Key(Keys::HomeKey);
	EXPECT_EQ(Xml(), "<doc><p>ab</p><pre>cd</pre></doc>");
	EXPECT_FALSE(CurrentCaret()->HandleSpecialKey(Keys::EscKey, keys.get()));
	// In preformatted text a tab is a character.
	CaretAt(1, 1);
	Key("\t");
	EXPECT_EQ(Xml(), "<doc><p>ab</p><pre>c\td</pre></doc>");
}

TEST_F(CaretTest, MergedPreformattedTextIsCutAgainWhenItGoesBack)
{
	Open("<doc><p>ab</p><pre>x\ny</pre></doc>");
	std::string before = Dump();
	CaretAt(1, 0);
	Key("\b");
	EXPECT_EQ(Xml(), "<doc><p>abx\ny</p></doc>");
	Undo();
	EXPECT_EQ(Dump(), before);
}

TEST_F(CaretTest, ReturnOnASpaceSplitsAfterItAndUndoComesBackToTheSpace)
{
	Open("<doc><p>ab cd</p></doc>");
	CaretAt(0, 2);
	Key(Keys::RightArrowKey);
	ASSERT_EQ(Caret(), "words 2 [ ]");
	Key("\n");
	EXPECT_EQ(Xml(), "<doc><p>ab </p><p>cd</p></doc>");
	EXPECT_EQ(Caret(), "glyphs 0 [|cd]");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>ab cd</p></doc>");
	EXPECT_EQ(Caret(), "words 2 [ ]");
}

TEST_F(CaretTest, ADoubleClickPromotesACaretToItsWordOrGlyph)
{
	Open("<doc><p>one two--</p></doc>");
	auto promoted = [&](int offset) {
		CaretAt(0, offset);
		{
			DisplayDirector::RefreshCycle cycle(keys.get());
			keys->GetSelection()->Promote(keys.get());
		}
		keys->ClearDeletedSelections();
		auto* range = dynamic_cast<GlyphsSelection*>(keys->GetSelection());
		if (!range)
			return std::string("no range: ") + Caret();
		return GlyphText(range->FirstGlyph().GetGlyph()) + ".." + GlyphText(range->LastGlyph().GetGlyph());
	};
	EXPECT_EQ(promoted(1), "one..one");  // inside a word: the word
	EXPECT_EQ(promoted(0), "one..one");  // before a word: the word after
	EXPECT_EQ(promoted(7), "two..two");  // after a word, leaning to it
	EXPECT_EQ(promoted(9), "—..—");      // after the dash at the end
	// On the space there is nothing to promote to.
	CaretAt(0, 3);
	Key(Keys::RightArrowKey);
	ASSERT_EQ(Caret(), "words 3 [ ]");
	keys->GetSelection()->Promote(keys.get());
	EXPECT_EQ(Caret(), "words 3 [ ]");
}
