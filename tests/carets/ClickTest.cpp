#include "CaretFixture.h"
#include "app/Bitmap.h"
#include "app/View.h"
#include "display/ElementDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "tests/hotspots/RecordingCanvas.h"

#include <memory>

namespace {

std::string PointText(BPoint point)
{
	return "(" + std::to_string((int) point.x) + ", " + std::to_string((int) point.y) + ")";
}

std::string RectText(Rectangle rect)
{
	return "(" + std::to_string((int) rect.left) + ", " + std::to_string((int) rect.top) + ", " +
	       std::to_string((int) rect.right) + ", " + std::to_string((int) rect.bottom) + ")";
}

}  // namespace

// Two paragraphs 10 px apart; at 56 px the first breaks after "aaa bb ":
// line one y 0-12, line two y 13-25, the gap y 26-35, the second
// paragraph y 36-48.
TEST_F(CaretTest, AClickFindsTheCaretUnderIt)
{
	Open("<doc><p>aaa bb cccccc</p><p>x</p></doc>", 56);
	struct Case {
		int x, y;
		const char* caret;
	} cases[] = {
		{3, 5, "glyphs 0 [|aaa]"},                                           // the left half of the first character
		{13, 5, "character 2 [aa|a]"},                                       // nearest boundary inside the word
		{21, 5, "glyphs 3 [aaa| ]"},                                         // the right half of the last character
		{26, 5, "words 3 [ ]"},                                              // on a space
		{60, 5, "words 6 [ ]"},                                              // beside a line that goes on below
		{5, 16, "character 8 [c|ccccc]"}, {100, 20, "glyphs 13 [cccccc|]"},  // beside the last line: the block's end
		{5, 30, "blocks [p|p]"},                                             // in the gap: the caret between the blocks
		{5, 40, "glyphs 1 [x|]"},         {5, 80, "none"},                   // below the last block
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
		EXPECT_EQ(Click(c.x, c.y), c.caret);
	}
}

TEST_F(CaretTest, AClickOnPunctuationOrGeneratedTextGoesOn)
{
	Open("<doc><p>a--b \"c\"</p><label>ok</label></doc>");
	// On the dash and on a quote: no caret there, so the block's end.
	EXPECT_EQ(Click(12, 5), "glyphs 8 [”|]");
	EXPECT_EQ(Click(36, 5), "glyphs 8 [”|]");
	// The label "Name: " is generated: the click lands after it, in the
	// element's own text, at the block's end.
	int labelTop = 13 + 10;
	EXPECT_EQ(Click(8, labelTop + 5), "glyphs 2 [ok|]");
	EXPECT_EQ(Click(52, labelTop + 5), "glyphs 0 [|ok]");
}

TEST_F(CaretTest, ClicksInInlineElementsAndPreformattedText)
{
	Open("<doc><p>ab<em>cde</em>f</p><pre>x\ny</pre></doc>");
	EXPECT_EQ(Click(21, 5), "character 1 [c|de]");
	// After the line break: the next line's start.
	int preTop = 13 + 10;
	EXPECT_EQ(Click(3, preTop + 16), "glyphs 2 [|y]");
	// Beside a line of the pre: the end of that line, before its break.
	EXPECT_EQ(Click(100, preTop + 5), "glyphs 1 [x|]");
}

TEST_F(CaretTest, CaretPointsAndBounds)
{
	Open("<doc><p>aaa bb</p><pre>a\nb</pre><p><em>ab</em></p></doc>");
	struct Case {
		int text, offset;
		const char* point;
		const char* bounds;
	} cases[] = {
		{0, 2, "(16, 11)", "(11, 0, 21, 19)"},  // inside a word
		{0, 3, "(24, 11)", "(19, 0, 29, 19)"},  // after the word
		{0, 4, "(32, 11)", "(27, 0, 37, 19)"},  // before the next word
		{0, 6, "(48, 11)", "(43, 0, 53, 19)"},  // at the end
		// After a line break: the start of the next line.
		{1, 2, "(0, 47)", "(-5, 36, 5, 55)"},
		{1, 1, "(8, 34)", "(3, 23, 13, 42)"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(std::to_string(c.text) + ":" + std::to_string(c.offset));
		CaretAt(c.text, c.offset);
		ASSERT_NE(CurrentCaret(), nullptr);
		EXPECT_EQ(PointText(CurrentCaret()->Point()), c.point);
		EXPECT_EQ(RectText(CurrentCaret()->Bounds()), c.bounds);
	}
	// On a space: the middle of the space.
	CaretAt(0, 3);
	Key(Keys::RightArrowKey);
	EXPECT_EQ(Caret(), "words 3 [ ]");
	EXPECT_EQ(PointText(CurrentCaret()->Point()), "(28, 11)");
}

// Return at the end of preformatted text ends it with a line break: the
// caret after it starts the new, still empty line, where typing goes.
TEST_F(CaretTest, ACaretAfterATrailingLineBreakStartsTheNextLine)
{
	Open("<doc><pre>ab</pre></doc>");
	CaretAt(0, 2);
	Key("\n");
	ASSERT_EQ(Xml(), "<doc><pre>ab\n</pre></doc>");
	ASSERT_NE(CurrentCaret(), nullptr);
	EXPECT_EQ(PointText(CurrentCaret()->Point()), "(0, 24)");
	// A click beside the first line ends that line, before the break; on
	// the empty line it lands after the break.
	EXPECT_EQ(Click(100, 5), "glyphs 2 [ab|]");
	EXPECT_EQ(Click(100, 18), "glyphs 3 [|]");
	Type("c");
	EXPECT_EQ(PointText(CurrentCaret()->Point()), "(8, 24)");
}

TEST_F(CaretTest, ACaretInAnEmptyTextStandsAfterWhatComesBefore)
{
	Open("<doc><p><em>ab</em></p><p>x</p></doc>");
	Element* paragraph = static_cast<Element*>(Doc()->DocumentElement()->FirstChild());
	paragraph->AppendChild(Doc()->CreateTextNode(""));
	Element* second = static_cast<Element*>(paragraph->NextSibling());
	second->InsertBefore(Doc()->CreateTextNode(""), second->FirstChild());
	std::vector<TextDisplayNode*> texts = Texts();
	ASSERT_EQ(texts.size(), 4u);
	// After the em's text, on its line.
	std::unique_ptr<Selection> afterEm(texts[1]->StartSelection());
	EXPECT_EQ(PointText(static_cast<PointSelection*>(afterEm.get())->Point()), "(16, 11)");
	// Nothing before it in its block: the block's left edge, an ascent down.
	std::unique_ptr<Selection> first(texts[2]->StartSelection());
	EXPECT_EQ(PointText(static_cast<PointSelection*>(first.get())->Point()), "(0, 34)");
}

TEST_F(CaretTest, VisibleOnlyWithTheWholeLineInView)
{
	Open("<doc><p>ab</p></doc>");
	CaretAt(0, 1);
	PointSelection* caret = CurrentCaret();
	ASSERT_NE(caret, nullptr);
	EXPECT_TRUE(caret->IsVisible(Rectangle(0, 0, 100, 100)));
	// The line's top is cut off.
	EXPECT_FALSE(caret->IsVisible(Rectangle(0, 2, 100, 100)));
	EXPECT_FALSE(caret->IsVisible(Rectangle(20, 0, 100, 100)));
	EXPECT_FALSE(caret->NeedsClip());
}

TEST_F(CaretTest, StartAndEndSelectionsOfNodes)
{
	Open("<doc><p>ab <em>cd</em></p><label>x</label></doc>");
	DisplayNode* paragraph = Tree()->FirstChild()->FirstChild();
	EXPECT_EQ(CaretTextOf(paragraph->StartSelection()), "glyphs 0 [|ab]");
	EXPECT_EQ(CaretTextOf(paragraph->EndSelection()), "glyphs 2 [cd|]");
	// The label's generated text is passed over.
	DisplayNode* label = paragraph->NextSibling();
	EXPECT_EQ(CaretTextOf(label->StartSelection()), "glyphs 0 [|x]");
	EXPECT_EQ(CaretTextOf(Tree()->EndSelection()), "glyphs 1 [x|]");
}

// The caret is a "^" under the baseline: at the start of a text only its
// right arm slants, at the end only its left, anywhere else both.
TEST_F(CaretTest, CaretsDrawTheirArms)
{
	Open("<doc><p>aaa bb</p></doc>");
	RecordingPlatform recording;
	Platform* headless = Platform::Install(&recording);
	struct Case {
		int offset;
		const char* left;
		const char* right;
	} cases[] = {
		{2, " M21,18 L17,25", " M21,18 L25,24"},
		{0, " M5,18 L5,25", " M5,18 L9,24"},
		{6, " M53,18 L49,25", " M53,18 L53,24"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.offset);
		CaretAt(0, c.offset);
		Bitmap bitmap(300, 200, 0);
		bitmap.Lock();
		keys->GetSelection()->Draw(bitmap.GetView(), BPoint(5, 7));
		bitmap.Unlock();
		const std::vector<std::string>& strokes = static_cast<RecordingCanvas*>(bitmap.NativeBitmap())->strokes;
		ASSERT_EQ(strokes.size(), 2u);
		EXPECT_EQ(strokes[0], std::string("pen=2 mode=0 color=0,187,255,128:") + c.left);
		EXPECT_EQ(strokes[1], std::string("pen=2 mode=0 color=0,187,255,128:") + c.right);
	}
	Platform::Install(headless);
}
