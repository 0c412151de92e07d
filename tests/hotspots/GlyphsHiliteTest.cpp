#include "HotspotFixture.h"
#include "display/Glyph.h"
#include "selection/GlyphLoc.h"
#include "selection/GlyphsHilite.h"
#include "tests/support/ExpectedFile.h"

namespace {

// The paragraph stands 10 px in and 23 px down (below "top" and its
// 10 px margin), 100 px wide. Its words, 8 px a character:
//   line 0 (y 0):  aaaa x=0, bbbb x=40
//   line 1 (y 13): cccc x=0, dddd x=40
//   line 2 (y 26): eeee x=0, f x=40
const char* styles = "<element name='doc' display='block'/>"
					 "<element name='p' display='block' margin-left='10px' margin-bottom='10px'/>";
const char* document = "<doc><p>top</p><p>aaaa bbbb cccc dddd eeee f</p></doc>";
const rgb_color blue = {0, 187, 255, 128};

}  // namespace

class GlyphsHiliteTest : public HotspotFixture {
protected:
	GlyphsHiliteTest()
	{
		Show(document, styles, 110);
		DisplayNode* paragraph = Root()->FirstChild()->FirstChild()->NextSibling();
		text = dynamic_cast<TextDisplayNode*>(paragraph->FirstChild());
	}

	// The n-th glyph that is not a space.
	GlyphRef Word(int n)
	{
		for (Glyph* glyph : text->Glyphs()) {
			if (!glyph->IsWhitespace() && n-- == 0)
				return GlyphRef(text, glyph);
		}
		return GlyphRef();
	}

	std::string Outline(int first, int last, Rectangle exclude = Rectangle())
	{
		GlyphsHilite hilite(Word(first), Word(last), blue);
		std::vector<std::string> strokes = Strokes([&](View* view) { hilite.Draw(view, BPoint(0, 0), exclude); });
		return strokes.size() == 1 ? strokes[0] : "strokes: " + std::to_string(strokes.size());
	}

	TextDisplayNode* text = nullptr;
};

TEST_F(GlyphsHiliteTest, OutlinesOneLineTwoOpenPiecesOrOneShapeOverSeveralLines)
{
	ASSERT_NE(text, nullptr);
	// The layout the outlines below are drawn on.
	ASSERT_TRUE(MatchesExpectedFile(DisplayTreeDump::Dump(Root()->FirstChild()->FirstChild()->NextSibling(), true),
	                                "hotspots/expected/OutlinesOneLineTwoOpenPiecesOrOneShapeOverSeveralLines.txt"));
	struct Case {
		int first, last;
		const char* path;
	} cases[] = {
		// bbbb: a box 2 px wider than the word, corners 12 wide (0.4 of
		// 32) and 5 high (half the ascent), 14 high (ascent + descent).
		{1, 1, "M48,28 V60,23 L72,23 H84,28 L84,32 V72,37 L60,37 H48,32 L48,28 Z"},
		// f alone: its corners would be 3 wide; they are never under 8.
		{5, 5, "M48,54 V56,49 L52,49 H60,54 L60,58 V52,63 L56,63 H48,58 L48,54 Z"},
		// bbbb to cccc: the next line ends left of where the first began,
		// so two pieces, each open toward the block's edge.
		{1, 2,
	     "M110,23 L60,23 H48,28 L48,32 V60,37 L110,37 M10,36 L32,36 H44,41 L44,45 V32,50 L10,50 "
	     "M10,50 Z"},
		// bbbb to dddd: one shape from the first glyph round the block's
		// right side (2 px out), in under the last glyph's line, and back
		// round the left side to below the first line.
		{1, 3,
	     "M48,28 V60,23 L100,23 H112,28 L112,31 V100,36 L96,36 H84,41 L84,45 V72,50 L20,50 H8,45 "
	     "L8,42 V20,37 L36,37 H48,32 L48,28 Z"},
		// aaaa to eeee: starting at the block's left, the left side is
		// straight.
		{0, 4,
	     "M8,28 V20,23 L100,23 H112,28 L112,44 V100,49 L56,49 H44,54 L44,58 V32,63 L20,63 H8,58 "
	     "L8,28 Z"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
		EXPECT_EQ(Outline(c.first, c.last), std::string("pen=3 mode=10 color=0,187,255,128: ") + c.path);
	}
}

TEST_F(GlyphsHiliteTest, AnExcludedRectangleIsClippedOutAtTheOrigin)
{
	ASSERT_NE(text, nullptr);
	GlyphsHilite hilite(Word(1), Word(1), blue);
	Bitmap bitmap(300, 200, 0);
	hilite.Draw(bitmap.GetView(), BPoint(5, 7), Rectangle(40, 20, 60, 30));
	auto* canvas = static_cast<RecordingCanvas*>(bitmap.NativeBitmap());
	ASSERT_EQ(canvas->strokes.size(), 1u);
	EXPECT_EQ(canvas->strokes[0].substr(0, canvas->strokes[0].find(':')),
	          "pen=3 mode=10 color=0,187,255,128 clip in 0,0,32767,32767");
	EXPECT_NE(canvas->strokes[0].find("M53,35 V65,30"), std::string::npos) << canvas->strokes[0];
	// The rectangle moved by the origin is left out, and only it.
	const BRegion& clip = canvas->clips[0];
	EXPECT_FALSE(clip.Contains(BPoint(45, 27)));
	EXPECT_FALSE(clip.Contains(BPoint(65, 37)));
	EXPECT_TRUE(clip.Contains(BPoint(44, 30)));
	EXPECT_TRUE(clip.Contains(BPoint(55, 38)));
	EXPECT_TRUE(clip.Contains(BPoint(40, 20)));
	// Without one nothing is clipped, and the view's state is as it was.
	std::vector<std::string> plain = Strokes([&](View* view) {
		hilite.Draw(view, BPoint(5, 7), Rectangle());
		view->StrokeLine(BPoint(0, 0), BPoint(1, 1));
	});
	ASSERT_EQ(plain.size(), 2u);
	EXPECT_EQ(plain[0].find("clip"), std::string::npos);
	EXPECT_EQ(plain[1].substr(0, plain[1].find(':')), "pen=1 mode=0 color=0,0,0,255");
}

TEST_F(GlyphsHiliteTest, BoundsCoverThePenOnOneLineAndTheBlockWidthOverSeveral)
{
	ASSERT_NE(text, nullptr);
	EXPECT_EQ(RectText(GlyphsHilite(Word(1), Word(1), blue).Bounds()), "46,21,86,39");
	EXPECT_EQ(RectText(GlyphsHilite(Word(1), Word(3), blue).Bounds()), "6,21,114,52");
}

TEST_F(GlyphsHiliteTest, HitTestsFollowTheOutlinesLines)
{
	ASSERT_NE(text, nullptr);
	// Document points; the block starts at (10, 23).
	struct Case {
		int first, last;
		int x, y;
		bool inside;
	} cases[] = {
		{1, 1, 48, 23, true},                          // bbbb's left edge less the outset, top line
		{1, 1, 47, 30, false}, {1, 1, 83, 30, true},   // just inside the right edge
		{1, 1, 84, 30, false}, {1, 1, 60, 37, true},   // the line's bottom
		{1, 1, 60, 38, false}, {1, 1, 60, 22, false},  // above
		{1, 3, 47, 28, false},                         // first line, before bbbb
		{1, 3, 48, 28, true},  {1, 3, 105, 28, true},  // first line, beside it
		{1, 3, 10, 36, true},                          // the last line's top counts as between
		{1, 3, 83, 45, true},                          // last line, on dddd
		{1, 3, 84, 45, false},                         // last line, after it
		{1, 3, 10, 50, true},                          // the last line's bottom
		{1, 3, 10, 51, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " at " << c.x << "," << c.y);
		EXPECT_EQ(GlyphsHilite(Word(c.first), Word(c.last), blue).ContainsPoint(BPoint((float) c.x, (float) c.y)),
		          c.inside);
	}
}

TEST_F(GlyphsHiliteTest, DragsStartMidTopTowardAboveAndMidBottomOtherwise)
{
	ASSERT_NE(text, nullptr);
	GlyphsHilite one(Word(1), Word(1), blue);
	GlyphsHilite several(Word(1), Word(3), blue);
	EXPECT_EQ(one.DragStartPoint(BPoint(0, 0)), BPoint(10 + 56, 23));
	EXPECT_EQ(one.DragStartPoint(BPoint(0, 100)), BPoint(10 + 56, 23 + 14));
	EXPECT_EQ(several.DragStartPoint(BPoint(0, 0)), BPoint(10 + 70, 23));
	EXPECT_EQ(several.DragStartPoint(BPoint(0, 100)), BPoint(10 + 36, 23 + 27));
	// Tags sit over the start of the range.
	EXPECT_EQ(one.TagSpecRect().left, 46 + 6);
	EXPECT_EQ(one.TagSpecRect().bottom, 21 + 10);
	EXPECT_EQ(several.TagSpecRect().left, 10 + 42);
	EXPECT_EQ(several.TagSpecRect().bottom, 23 + 8);
}

TEST_F(GlyphsHiliteTest, VisibleWhileItsLinesReachIntoTheArea)
{
	ASSERT_NE(text, nullptr);
	GlyphsHilite several(Word(1), Word(3), blue);
	EXPECT_TRUE(several.IsVisible(Rectangle(0, 0, 100, 34)));  // the first line's ascent reaches 34
	EXPECT_FALSE(several.IsVisible(Rectangle(0, 0, 100, 33)));
	EXPECT_TRUE(several.IsVisible(Rectangle(0, 36, 100, 200)));  // the last line starts at 36
	EXPECT_FALSE(several.IsVisible(Rectangle(0, 37, 100, 200)));
}

TEST_F(GlyphsHiliteTest, GlyphsOrderAgainstPointsByLineThenX)
{
	ASSERT_NE(text, nullptr);
	GlyphLoc bbbb(Word(1));  // x 40..72, line 0..13
	struct Case {
		int x, y;
		bool before, after;  // glyph < point, glyph > point
	} cases[] = {
		{10, 5, false, true},    // left of it on its line
		{50, 5, false, false},   // on it
		{73, 5, true, false},    // right of it
		{10, 14, true, false},   // below its line
		{100, -1, false, true},  // above
		{72, 13, false, false},  // its right edge, the line's bottom
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
		BPoint p((float) c.x, (float) c.y);
		EXPECT_EQ(bbbb < p, c.before);
		EXPECT_EQ(bbbb > p, c.after);
		EXPECT_EQ(bbbb >= p, !c.before);
		EXPECT_EQ(bbbb <= p, !c.after);
	}
}

TEST_F(GlyphsHiliteTest, GlyphReferencesKnowTheirOffsetsAndCommonAncestor)
{
	ASSERT_NE(text, nullptr);
	EXPECT_EQ(Word(1).StartOffset(), 5);
	EXPECT_EQ(Word(1).EndOffset(), 9);
	EXPECT_EQ(Word(1).CommonAncestorWith(Word(3)), text);
	EXPECT_FALSE(GlyphRef().IsValid());
	EXPECT_EQ(text->FirstSelectableGlyph(), Word(0));
	EXPECT_EQ(text->LastSelectableGlyph(), Word(5));
	EXPECT_NE(Word(0), Word(1));

	Show("<doc><p>a <b>b <i>c</i></b></p><p>d</p></doc>",
	     std::string(styles) + "<element name='b' display='inline'/><element name='i' display='inline'/>", 110);
	ElementDisplayNode* b = Node("b");
	ElementDisplayNode* i = Node("i");
	ASSERT_TRUE(b && i);
	GlyphRef a = Node("p")->FirstSelectableGlyph();
	GlyphRef c = i->LastSelectableGlyph();
	EXPECT_EQ(a.CommonAncestorWith(c), Node("p"));
	EXPECT_EQ(b->FirstSelectableGlyph().CommonAncestorWith(c), b);
	GlyphRef d = Node("p")->NextSibling()->AsInlineableDisplayNode()->FirstSelectableGlyph();
	EXPECT_EQ(a.CommonAncestorWith(d), Node("doc"));
}
