#include "DisplayFixture.h"
#include "app/Bitmap.h"
#include "app/Canvas.h"
#include "tests/support/ExpectedFile.h"

namespace {

// pStyle is pasted as it stands into the p element's tag, so it must be whole attributes with
// single-quoted values, or empty for a plain block.
std::string Styles(const std::string& pStyle)
{
	return "<element name='doc' display='block'/>"
	       "<element name='p' display='block' " +
	       pStyle +
	       "/>"
	       "<element name='big' display='inline' font-size='24px'/>"
	       "<element name='sec' display='block'/>";
}

}  // namespace

TEST_F(DisplayTest, BreaksLinesAtWhitespace)
{
	// 7 + 1 + 6 characters of 8 px do not fit in 100.
	Show("<doc><p>aaaaaaa bbbbbb</p></doc>", Styles(""), 100);
	EXPECT_EQ(Dump(), "DocumentDisplayNode block top=0 height=26 left=0 width=100 margins=0/0\n"
	                  "  ElementDisplayNode <doc> block top=0 height=26 left=0 width=100 margins=0/0\n"
	                  "    ElementDisplayNode <p> leaf top=0 height=26 left=0 width=100 margins=0/0\n"
	                  "      TextDisplayNode \"aaaaaaa bbbbbb\" font=\"Tarnwick Test Fixed\" 16\n"
	                  "        Word \"aaaaaaa\" x=0 y=0 line=0 w=56\n"
	                  "        Space x=56 y=0 line=0 w=8\n"
	                  "        Word \"bbbbbb\" x=0 y=13 line=1 w=48\n");
	EXPECT_EQ(Root()->MaxLineWidth(), 56);
}

TEST_F(DisplayTest, WordWiderThanTheLineOverflowsOnItsOwnLine)
{
	// Fourteen characters make 112 px. The word is not split, and the space after it stays on its
	// line at x=112, past the edge, so "d" begins a third line.
	Show("<doc><p>ab cccccccccccccc d</p></doc>", Styles(""), 100);
	EXPECT_EQ(Dump(), "DocumentDisplayNode block top=0 height=39 left=0 width=100 margins=0/0\n"
	                  "  ElementDisplayNode <doc> block top=0 height=39 left=0 width=100 margins=0/0\n"
	                  "    ElementDisplayNode <p> leaf top=0 height=39 left=0 width=100 margins=0/0\n"
	                  "      TextDisplayNode \"ab cccccccccccccc d\" font=\"Tarnwick Test Fixed\" 16\n"
	                  "        Word \"ab\" x=0 y=0 line=0 w=16\n"
	                  "        Space x=16 y=0 line=0 w=8\n"
	                  "        Word \"cccccccccccccc\" x=0 y=13 line=1 w=112\n"
	                  "        Space x=112 y=13 line=1 w=8\n"
	                  "        Word \"d\" x=0 y=26 line=2 w=8\n");
}

TEST_F(DisplayTest, PunctuationAcrossInlineElementsIsOneRun)
{
	// "ab" + "(cd)" touch: the run moves to the next line as one. (The big
	// font joined the first line while its run was pending, so that line
	// is as high as the big font.)
	Show("<doc><p>xxxxxxxx ab<big>(cd)</big></p></doc>", Styles(""), 100);
	std::string dump = Dump();
	// On its own "ab" would fit, as it would end at 64 + 8 + 16 = 88. Finding it at y=20 shows
	// that it moved along with the text touching it.
	EXPECT_NE(dump.find("Word \"ab\" x=0 y=20 line=1"), std::string::npos) << dump;
	EXPECT_NE(dump.find("Word \"(\" x=16 y=20 line=1"), std::string::npos) << dump;
}

TEST_F(DisplayTest, LeadingAndDoubledSpacesTakeTheRoomOfOne)
{
	Show("<doc><p>  a  b</p><p white-space='x'>a</p></doc>", Styles(""), 200);
	std::string dump = Dump();
	EXPECT_NE(dump.find("Word \"a\" x=0 y=0"), std::string::npos) << dump;
	// Leading spaces take no room, and the two in the middle count as one: 8 for "a" plus 8 gives
	// 16.
	EXPECT_NE(dump.find("Word \"b\" x=16 y=0"), std::string::npos) << dump;
}

TEST_F(DisplayTest, PreSpacesTakeTheRoomOfAllTheirSpaces)
{
	Show("<doc><p>a  b</p></doc>", Styles("white-space='pre'"), 200);
	// Both spaces count here: 8 + 2 * 8 = 24, where collapsed spaces would give 16.
	EXPECT_NE(Dump().find("Word \"b\" x=24 y=0"), std::string::npos) << Dump();
}

TEST_F(DisplayTest, IndentMovesOnlyTheFirstLine)
{
	// The second word is 96 px wide, so it wraps under either indent: 20 + 32 + 8 + 96 = 156 and
	// -16 + 32 + 8 + 96 = 120, both over 100.
	struct Case {
		const char* indent;
		const char* first;
		const char* second;
	} cases[] = {
		{"20px", "Word \"aaaa\" x=20 y=0 line=0", "Word \"bbbbbbbbbbbb\" x=0 y=13 line=1"},
		{"-16px", "Word \"aaaa\" x=-16 y=0 line=0", "Word \"bbbbbbbbbbbb\" x=0 y=13 line=1"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.indent);
		Show("<doc><p>aaaa bbbbbbbbbbbb</p></doc>", Styles(std::string("text-indent='") + c.indent + "'"), 100);
		std::string dump = Dump();
		EXPECT_NE(dump.find(c.first), std::string::npos) << dump;
		EXPECT_NE(dump.find(c.second), std::string::npos) << dump;
	}
	// The tree is still the one from the last case, so the checks below depend on -16px staying
	// last in the table.
	auto* p = Root()->FirstChild()->FirstChild()->AsBlockableDisplayNode();
	// A negative indent widens the displayed box to the left to take in the hanging word: it
	// starts at -16 and is 100 + 16 = 116 wide.
	EXPECT_EQ(p->DisplayLeft(), -16);
	EXPECT_EQ(p->DisplayWidth(), 116);
}

TEST_F(DisplayTest, AlignsLines)
{
	// Words end at 88 in 101: right shifts 13, center 6 (rounded down).
	struct Case {
		const char* align;
		int shift;
	} cases[] = {{"left", 0}, {"right", 13}, {"center", 6}, {"justify", 0}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.align);
		Show("<doc><p>aaaaa aaaaa</p></doc>", Styles(std::string("text-align='") + c.align + "'"), 101);
		std::string dump = Dump();
		// This looks for the second word, which stands at 40 + 8 = 48 before the shift. Under
		// justify it stays there, because a paragraph's only line is also its last.
		std::string expected = "Word \"aaaaa\" x=" + std::to_string(48 + c.shift) + " y=0";
		EXPECT_NE(dump.find(expected), std::string::npos) << dump;
	}
}

TEST_F(DisplayTest, JustifiesAllButTheLastLine)
{
	// Line one: "aaa bbb cc" ends at 80 in 90: two gaps of 5.
	Show("<doc><p>aaa bbb cc ddddddd e</p></doc>", Styles("text-align='justify'"), 90);
	// The second line, "ddddddd e", is 72 px wide and keeps its natural spacing despite the 18 px
	// left over.
	EXPECT_TRUE(MatchesExpectedFile(Dump(), "display/expected/JustifiesAllButTheLastLine.txt"));
}

TEST_F(DisplayTest, TabsAdvanceToTheNextStop)
{
	// Stops every 32 px: from 8 a tab is 24 wide, from 32 a full 32.
	Show("<doc><p>a\tb\n\tc</p></doc>", Styles("white-space='pre'"), 200);
	EXPECT_TRUE(MatchesExpectedFile(Dump(), "display/expected/TabsAdvanceToTheNextStop.txt"));
}

TEST_F(DisplayTest, MixedFontsShareABaseline)
{
	// 16 px: ascent 11, line 13; 24 px: ascent 16, line 20.
	Show("<doc><p>a <big>B</big> c</p></doc>", Styles(""), 200);
	// With ascents of 11 and 16, a shared baseline puts the small words 5 px below the top of the
	// big one.
	EXPECT_TRUE(MatchesExpectedFile(Dump(), "display/expected/MixedFontsShareABaseline.txt"));
}

TEST_F(DisplayTest, MarginsCollapse)
{
	Show("<doc><sec><p>a</p><p>b</p></sec><p>c</p></doc>",
	     "<element name='doc' display='block'/>"
	     "<element name='sec' display='block' margin-left='10px' margin-right='5px'/>"
	     "<element name='p' display='block' margin-top='6px' margin-bottom='10px'/>");
	// Between siblings the larger margin wins: the second p is at 13 + max(10, 6) = 23, and the
	// one after sec at 36 + 10 = 46. The outer margins pass up to the root as 6/10 and add no
	// height, so the total is 46 + 13 = 59.
	EXPECT_EQ(Dump(false), "DocumentDisplayNode block top=0 height=59 left=0 width=400 margins=6/10\n"
	                       "  ElementDisplayNode <doc> block top=0 height=59 left=0 width=400 margins=6/10\n"
	                       "    ElementDisplayNode <sec> block top=0 height=36 left=10 width=385 margins=6/10\n"
	                       "      ElementDisplayNode <p> leaf top=0 height=13 left=10 width=385 margins=6/10\n"
	                       "        TextDisplayNode \"a\" font=\"Tarnwick Test Fixed\" 16\n"
	                       "      ElementDisplayNode <p> leaf top=23 height=13 left=10 width=385 margins=6/10\n"
	                       "        TextDisplayNode \"b\" font=\"Tarnwick Test Fixed\" 16\n"
	                       "    ElementDisplayNode <p> leaf top=46 height=13 left=0 width=400 margins=6/10\n"
	                       "      TextDisplayNode \"c\" font=\"Tarnwick Test Fixed\" 16\n");
}

TEST_F(DisplayTest, FirstChildMarginCarriesOutThroughTheParent)
{
	Show("<doc><p>a</p><sec><p>b</p></sec></doc>",
	     "<element name='doc' display='block'/><element name='sec' display='block'/>"
	     "<element name='p' display='block' margin-top='12px'/>");
	auto* sec = Root()->FirstChild()->LastChild()->AsBlockableDisplayNode();
	// sec has no margin of its own; the 12 comes from its first child and is applied once, 13 + 12
	// = 25. The child's Top is 25 as well, not 0, as it is not measured from its parent.
	EXPECT_EQ(sec->TopMargin(), 12);
	EXPECT_EQ(sec->Top(), 25);
	EXPECT_EQ(sec->FirstChild()->AsBlockableDisplayNode()->Top(), 25);
}

TEST_F(DisplayTest, DrawsLinesPartlyInsideTheAreaCutAtItsEdges)
{
	Show("<doc><p>a</p><p>b</p><p>c</p></doc>", Styles(""), 100);
	// Lines at document y 0, 13 and 26. The image starts a margin above
	// the document: scrolled by 5 + margin, line one is cut at the top;
	// 26 px high, line three is cut at the bottom.
	int scroll = 5 + RenderDirector::pageVMargin;
	std::unique_ptr<Bitmap> image = director->Render(scroll, 26);
	Canvas* pixels = image->NativeBitmap();
	int x = RenderDirector::pageHMargin + 2;
	// A row inside each line's glyph box (the box stands on the baseline,
	// at the line's top + 11, and is 11 rows tall).
	auto inked = [&](int viewY) { return pixels->PixelAt(x, viewY).red < 128; };
	// View row v shows document row v + 5, so rows 3, 16 and 25 fall on 8, 21 and 30, inside the
	// boxes that start at 0, 13 and 26.
	EXPECT_TRUE(inked(3)) << "the lower part of the line cut at the top";
	EXPECT_TRUE(inked(16));
	EXPECT_TRUE(inked(25)) << "the upper part of the line cut at the bottom";
	// Unscrolled and tall enough, all three show.
	image = director->Render(0, 0);
	// Assigning the new image destroyed the old bitmap, so the canvas pointer must be fetched
	// again. The lambda captures it by reference and then reads the new image.
	pixels = image->NativeBitmap();
	for (int line = 0; line < 3; ++line)
		EXPECT_TRUE(inked(RenderDirector::pageVMargin + line * 13 + 8)) << line;
}
