#include "display/ElementDisplayNode.h"
#include "selection/BetweenBlocksSelection.h"
#include "selection/BlockElementSelection.h"
#include "selection/BlocksSelection.h"
#include "tests/hotspots/HotspotFixture.h"

namespace {

// Three paragraphs 10 px in, 13 px high and 10 px apart (tops 0, 23, 46),
// the second with a hanging indent that starts it 8 px further left.
const char* styles = "<element name='doc' display='block'/>"
					 "<element name='p' display='block' margin-left='10px' margin-top='10px' margin-bottom='10px'/>"
					 "<element name='hang' display='block' margin-left='10px' margin-top='10px' "
					 "margin-bottom='10px' text-indent='-8px'/>";
const char* document = "<doc><p>a</p><hang>b</hang><p>c</p></doc>";

}  // namespace

class BlockOutlineTest : public HotspotFixture {
protected:
	BlockOutlineTest() { Show(document, styles, 100); }

	ElementDisplayNode* Block(int n)
	{
		DisplayNode* node = Root()->FirstChild()->FirstChild();
		while (n-- > 0)
			node = node->NextSibling();
		return dynamic_cast<ElementDisplayNode*>(node);
	}

	std::string StrokesOf(Selection& selection)
	{
		std::vector<std::string> strokes = Strokes([&](View* view) { selection.Draw(view, BPoint(0, 0)); });
		std::string text;
		for (const std::string& stroke : strokes)
			text += stroke + "\n";
		return text;
	}
};

TEST_F(BlockOutlineTest, ARunIsOneRoundedBoxOverItsWidestBlocks)
{
	ASSERT_EQ(DisplayTreeDump::Dump(Root()->FirstChild(), false),
	          "ElementDisplayNode <doc> block top=0 height=59 left=0 width=100 margins=10/10\n"
	          "  ElementDisplayNode <p> leaf top=0 height=13 left=10 width=90 margins=10/10\n"
	          "    TextDisplayNode \"a\" font=\"Tarnwick Test Fixed\" 16\n"
	          "  ElementDisplayNode <hang> leaf top=23 height=13 left=10 width=90 margins=10/10\n"
	          "    TextDisplayNode \"b\" font=\"Tarnwick Test Fixed\" 16\n"
	          "  ElementDisplayNode <p> leaf top=46 height=13 left=10 width=90 margins=10/10\n"
	          "    TextDisplayNode \"c\" font=\"Tarnwick Test Fixed\" 16\n");
	// The first two: from the hanging indent's left (2) to the right edge
	// (100), grown by 6 across and 2 down; the pen stays 2 inside that,
	// with corners 8 long.
	BlocksSelection run(Block(0), Block(1));
	EXPECT_EQ(RectText(run.Bounds()), "-4,-2,106,38");
	EXPECT_EQ(StrokesOf(run),
	          "pen=3 mode=10 color=0,187,255,128: M-2,8 V6,0 L96,0 H104,8 L104,28 V96,36 L6,36 H-2,28 Z\n");
	EXPECT_EQ(run.DragStartPoint(BPoint(0, 0)), BPoint(-4, 18));
	EXPECT_TRUE(run.IsVisible(Rectangle(0, 30, 100, 100)));
	EXPECT_FALSE(run.IsVisible(Rectangle(0, 40, 100, 100)));
}

TEST_F(BlockOutlineTest, ABlockElementIsOutlinedAloneWithItsTagPlace)
{
	BlockElementSelection element(Block(2));
	EXPECT_EQ(RectText(element.Bounds()), "4,44,106,61");
	// A box 13 high has corners that overlap; they are drawn as given.
	EXPECT_EQ(StrokesOf(element),
	          "pen=3 mode=10 color=0,187,255,128: M6,54 V14,46 L96,46 H104,54 L104,51 V96,59 L14,59 H6,51 Z\n");
	EXPECT_EQ(RectText(element.TagSpecRect()), "12,0,12,54");
	EXPECT_EQ(element.DragStartPoint(BPoint(0, 0)), BPoint(4, 52.5));
}

TEST_F(BlockOutlineTest, TheCaretBetweenBlocksPointsAtTheirLeftEdge)
{
	struct Case {
		int before;  // -1: after the last block
		const char* point;
		const char* strokes;
	} cases[] = {
		// Halfway in the gap, at the further left of the two blocks.
		{1, "2,18", "pen=2 mode=0 color=0,187,255,128: M2,18 L-4,14\npen=2 mode=0 color=0,187,255,128: M2,18 L-4,22\n"},
		// Before the first block: its top left; after the last: its
		// bottom left.
		{0, "10,0", "pen=2 mode=0 color=0,187,255,128: M10,0 L4,-4\npen=2 mode=0 color=0,187,255,128: M10,0 L4,4\n"},
		{-1, "10,59",
	     "pen=2 mode=0 color=0,187,255,128: M10,59 L4,55\npen=2 mode=0 color=0,187,255,128: M10,59 L4,63\n"},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.point);
		BetweenBlocksSelection caret(Root()->FirstChild()->AsBlockableDisplayNode(),
		                             c.before < 0 ? nullptr : Block(c.before));
		BPoint p = caret.Point();
		EXPECT_EQ(std::to_string((int) p.x) + "," + std::to_string((int) p.y), c.point);
		EXPECT_EQ(StrokesOf(caret), c.strokes);
	}
	BetweenBlocksSelection caret(Root()->FirstChild()->AsBlockableDisplayNode(), Block(1));
	EXPECT_EQ(RectText(caret.Bounds()), "-5,13,3,23");
	EXPECT_EQ(RectText(caret.TagSpecRect()), "10,0,10,26");
	EXPECT_TRUE(caret.IsVisible(Rectangle(0, 0, 100, 18)));
	EXPECT_FALSE(caret.IsVisible(Rectangle(0, 19, 100, 100)));
}
