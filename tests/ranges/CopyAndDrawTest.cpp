#include "RangeFixture.h"

// What ranges and elements put on the clipboard, what they draw and where
// they are hit.
class CopyAndDrawTest : public RangeTest {
protected:
	void Select(Selection* selection)
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		director->SetSelection(selection);
	}
	// The n-th text display of the first paragraph's inline content, in
	// document order, and its glyph that starts at a byte offset.
	GlyphRef Glyph(int text, unsigned long offset)
	{
		std::vector<TextDisplayNode*> texts;
		Collect(director->GetDocDisplayNode(), texts);
		TextDisplayNode* node = texts.at((size_t) text);
		return GlyphRef(node, node->GlyphAtOffset(offset));
	}
	std::string Copied()
	{
		director->CopyToClipboard();
		return platform.ClipboardData("text/xml");
	}

private:
	static void Collect(DisplayNode* node, std::vector<TextDisplayNode*>& found)
	{
		for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling()) {
			auto* text = dynamic_cast<TextDisplayNode*>(child);
			if (text && std::string(text->ClassName()) == "TextDisplayNode")
				found.push_back(text);
			else if (!text)
				Collect(child, found);
		}
	}
};

TEST_F(CopyAndDrawTest, CopiesRangesInOneTextAndAcrossElementsAsXML)
{
	// Texts: 0 "Say ", 1 "big", 2 " & ", 3 "bold", 4 " end".
	Open("<doc><p>Say <em class='x'>big</em> &amp; <b>bold</b> end</p></doc>");
	struct Case {
		const char* name;
		int firstText;
		unsigned long firstOffset;
		int lastText;
		unsigned long lastOffset;
		const char* xml;
		const char* plain;
	} cases[] = {
		// The XML is read back by a paste: the text at the ends is escaped.
		{"one text, escaped", 2, 1, 2, 1, "&amp;", "&"},
		{"from text to text", 0, 0, 4, 1, "Say <em class=\"x\">big</em> &amp; <b>bold</b> end", "Say big & bold end"},
		{"from inside an element: the element whole", 1, 0, 2, 1, "<em class=\"x\">big</em> &amp;", "big &"},
		{"to inside an element", 2, 1, 3, 0, "&amp; <b>bold</b>", "& bold"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Select(new GlyphsSelection(Glyph(c.firstText, c.firstOffset), Glyph(c.lastText, c.lastOffset)));
		ASSERT_TRUE(Current()->CanCopy());
		EXPECT_EQ(Copied(), c.xml);
		EXPECT_EQ(platform.ClipboardData("text/plain"), c.plain);
	}
	// An element copies as itself, attributes and all.
	DoubleClick(At(0, 5));
	ASSERT_EQ(Selected(), "element <em>");
	EXPECT_EQ(Copied(), "<em class=\"x\">big</em>");
	EXPECT_EQ(platform.ClipboardData("text/plain"), "big") << "other programs get the text without tags";
}

TEST_F(CopyAndDrawTest, CopyingBetweenTwoNeighbouringTextsGivesBothParts)
{
	Open("<doc><p>ab</p></doc>");
	Node* paragraph = Doc()->DocumentElement()->FirstChild();
	Text* text = static_cast<Text*>(paragraph->FirstChild());
	{
		DisplayDirector::RefreshCycle cycle(director.get());
		text->SplitText(1);
	}
	Select(new GlyphsSelection(Glyph(0, 0), Glyph(1, 0)));
	EXPECT_EQ(Copied(), "ab");
	// And typing over them replaces both parts.
	Key("c");
	EXPECT_EQ(Xml(), "<doc><p>c</p></doc>");
}

TEST_F(CopyAndDrawTest, OutlinesARangeOnOneLineInTwoPiecesOrOverSeveralLines)
{
	// 80 px wide: ten characters a line.
	//          line 0: "aaaa bbbb "  line 1: "cccc dddd "  line 2: "ee"
	// Corners: 12 wide for a four-letter first glyph (8 when the last glyph
	// is ee), 5 high.
	Open("<doc><p>aaaa bbbb cccc <em>dddd ee</em></p></doc>", 80);
	struct Case {
		const char* name;
		int firstText;
		unsigned long firstOffset;
		int lastText;
		unsigned long lastOffset;
		const char* path;
	} cases[] = {
		{"one line", 0, 5, 0, 5, "M38,5 V50,0 L62,0 H74,5 L74,9 V62,14 L50,14 H38,9 L38,5 Z"},
		{"two open pieces", 0, 5, 0, 10,
	     "M80,0 L50,0 H38,5 L38,9 V50,14 L80,14 M0,13 L22,13 H34,18 L34,22 V22,27 L0,27 M0,27 Z"},
		// bbbb to ee: round the right side, in under the last line and back
		// round the left side to below the first.
		{"several lines, across the element", 0, 5, 1, 5,
	     "M38,5 V46,0 L74,0 H82,5 L82,21 V74,26 L26,26 H18,31 L18,35 V10,40 L6,40 H-2,35 L-2,19 V6,14 L30,14 "
	     "H38,9 L38,5 Z"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Select(new GlyphsSelection(Glyph(c.firstText, c.firstOffset), Glyph(c.lastText, c.lastOffset)));
		std::vector<std::string> strokes = Strokes(Current());
		ASSERT_EQ(strokes.size(), 1u);
		EXPECT_EQ(strokes[0], std::string("pen=3 mode=10 color=0,187,255,128: ") + c.path);
	}
	// An element is outlined from its first to its last visible glyph, here
	// dddd to ee in two pieces, moved by the origin given.
	Select(GlyphsSelection::SelectionFromTo(Glyph(1, 0), Glyph(1, 5)));
	ASSERT_EQ(Selected(), "element <em>");
	std::vector<std::string> strokes = Strokes(Current(), BPoint(10, 20));
	ASSERT_EQ(strokes.size(), 1u);
	EXPECT_EQ(strokes[0], "pen=3 mode=10 color=0,187,255,128: "
	                      "M90,33 L56,33 H48,38 L48,42 V56,47 L90,47 M10,46 L20,46 H28,51 L28,55 V20,60 L10,60 "
	                      "M10,60 Z");
}

TEST_F(CopyAndDrawTest, HitTestsBoundsAndDragPointsAreTheOutlines)
{
	Open("<doc><p>aaaa bbbb</p><p>next</p></doc>");
	Select(new GlyphsSelection(Glyph(0, 5), Glyph(0, 5)));
	Selection* range = Current();
	EXPECT_EQ(RectText(range->Bounds()), "36,-2,76,16");
	EXPECT_TRUE(range->NeedsClip());
	EXPECT_TRUE(range->ContainsPoint(BPoint(38, 5)));
	EXPECT_FALSE(range->ContainsPoint(BPoint(30, 5)));
	EXPECT_FALSE(range->ContainsPoint(BPoint(50, 20)));
	// Toward a point above the range the arrow leaves its top, else its bottom.
	EXPECT_EQ(range->DragStartPoint(BPoint(0, -10)), BPoint(56, 0));
	EXPECT_EQ(range->DragStartPoint(BPoint(0, 100)), BPoint(56, 14));
	EXPECT_TRUE(range->IsVisible(Rectangle(0, 0, 400, 100)));
	EXPECT_FALSE(range->IsVisible(Rectangle(0, 30, 400, 100)));
}

TEST_F(CopyAndDrawTest, ARunCoveringAllOfAnElementIsThatElement)
{
	Open("<doc><p>One <em>big <b>red</b></em> dog <b></b></p></doc>");
	struct Case {
		const char* name;
		int firstText;
		unsigned long firstOffset;
		int lastText;
		unsigned long lastOffset;
		const char* selected;
	} cases[] = {
		{"the only text of an element", 2, 0, 2, 0, "element <b>"},
		{"all of an element's texts", 1, 0, 2, 0, "element <em>"},
		{"part of an element", 1, 0, 1, 0, "range \"big\""},
		{"a text that is not alone", 0, 0, 0, 0, "range \"One\""},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Select(GlyphsSelection::SelectionFromTo(Glyph(c.firstText, c.firstOffset), Glyph(c.lastText, c.lastOffset)));
		EXPECT_EQ(Selected(), c.selected);
	}
	// An empty inline element has nothing to outline: as a whole it is the
	// caret in its empty placeholder.
	DisplayNode* empty = director->DisplayNodeFor(Doc()->DocumentElement()->FirstChild()->LastChild(), false);
	ASSERT_NE(empty, nullptr);
	std::unique_ptr<Selection> whole(empty->GetSelection());
	EXPECT_EQ(CaretText(whole.get()), "empty <b>");
}
