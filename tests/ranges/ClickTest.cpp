#include "RangeFixture.h"

// Double clicks, shift-clicks and drags: ranges made and grown with the
// pointer as the window's tracking loops do it.
class ClickTest : public RangeTest {};

TEST_F(ClickTest, EachDoubleClickSelectsTheNextLargerThingUpToTheElement)
{
	//          0123456789012345
	Open("<doc><p>One <em>big red</em> dog</p></doc>");
	Click(At(0, 9));
	ASSERT_EQ(Selected(), "character 5 [r|ed]");
	const char* expected[] = {
		"range \"red\"",
		"element <em>",
		// Then the blocks around it, up to the root.
		"block <p>",
		"block <doc>",
		"block <doc>",
	};
	for (const char* step : expected) {
		Click(At(0, 9), 2);
		EXPECT_EQ(Selected(), step);
	}
}

TEST_F(ClickTest, ADoubleClickOnTheOnlyWordOfAnElementSelectsTheElement)
{
	Open("<doc><p>One <em>big</em> dog <b><em>deep</em></b></p></doc>");
	DoubleClick(At(0, 5));
	EXPECT_EQ(Selected(), "element <em>");
	// The element covers its parent's glyphs too: the parent comes next.
	DoubleClick(At(0, 14));
	EXPECT_EQ(Selected(), "element <em>");
	Click(At(0, 14), 2);
	EXPECT_EQ(Selected(), "element <b>");
}

TEST_F(ClickTest, ADoubleClickBetweenGlyphsSelectsTheGlyphTheCaretBelongsTo)
{
	Open("<doc><p>ab cd</p></doc>");
	// A click on the left half of "c" puts the caret before "cd".
	Click(BPoint(3 * 8 + 1, 6));
	ASSERT_EQ(Selected(), "glyphs 3 [ |cd]");
	Click(BPoint(3 * 8 + 1, 6), 2);
	EXPECT_EQ(Selected(), "range \"cd\"");
}

TEST_F(ClickTest, AShiftClickGrowsTheRangeForwardAndBackwardAcrossElements)
{
	//          0         1         2
	//          0123456789012345678901
	Open("<doc><p>aaa bbb ccc <em>ddd</em> eee fff</p></doc>");
	struct Step {
		BPoint point;
		const char* selected;
	} steps[] = {
		// Within the anchor's text, then over the element into the next.
		{At(0, 9), "range \"bbb ccc\""},
		{At(0, 17), "range \"bbb ccc \"...\" eee\""},
		// Each shift-click starts from the range it finds: backward now.
		{At(0, 1), "range \"aaa bbb ccc \"...\" eee\""},
		// A click inside the range leaves it as it is.
		{At(0, 5), "range \"aaa bbb ccc \"...\" eee\""},
	};
	DoubleClick(At(0, 5));
	ASSERT_EQ(Selected(), "range \"bbb\"");
	for (const Step& step : steps) {
		ShiftClick(step.point);
		EXPECT_EQ(Selected(), step.selected) << step.point.x;
	}
}

TEST_F(ClickTest, AShiftClickOnAWholeElementFromItsNeighbourSelectsUpToIt)
{
	Open("<doc><p>aaa <em>bbb</em> ccc</p></doc>");
	DoubleClick(At(0, 9));
	ASSERT_EQ(Selected(), "range \"ccc\"");
	// Backward into the element: it comes whole.
	ShiftClick(At(0, 5));
	EXPECT_EQ(Selected(), "range \"bbb\"...\" ccc\"") << "the element is taken whole, the text before it not at all";
	// A shift-click from an element grows from the element.
	Click(At(0, 1));
	DoubleClick(At(0, 5));
	ASSERT_EQ(Selected(), "element <em>");
	ShiftClick(At(0, 1));
	EXPECT_EQ(Selected(), "range \"aaa \"...\"bbb\"");
}

TEST_F(ClickTest, ADragStopsAtANodeThatSelectionsCannotCross)
{
	// The quote marks are the element's generated text.
	//          0123456789012345678
	Open("<doc><p>say <q>one two</q> end</p><label>Ann Lee</label></doc>");
	// Double-click "one" and drag past the closing mark to "end".
	Press({At(0, 6)}, 1);
	Press({At(0, 6), At(0, 12), At(0, 17)}, 2);
	EXPECT_EQ(Selected(), "range \"one two\"");
	// Within the label, dragging back over its generated "Name: " stops
	// at the label's own text.
	BPoint lee(4 + 8 * 10, 13 + 10 + 6);
	Press({lee}, 1);
	Press({lee, BPoint(4 + 8 * 2, 13 + 10 + 6)}, 2);
	EXPECT_EQ(Selected(), "range \"Ann Lee\"");
}

TEST_F(ClickTest, AShiftClickFromACaretLeavesTheCaret)
{
	Open("<doc><p>aaa bbb</p></doc>");
	Click(At(0, 1));
	ShiftClick(At(0, 5));
	EXPECT_EQ(Selected(), "character 1 [a|aa]");
}

TEST_F(ClickTest, ARangeGrownOverGeneratedTextEndsInTheDocumentsOwnText)
{
	//          0123456789012345678
	Open("<doc><p>say <q>one two</q> end</p></doc>");
	DoubleClick(At(0, 1));
	ASSERT_EQ(Selected(), "range \"say\"");
	// On the closing mark, which the element generates.
	ShiftClick(At(0, 12));
	EXPECT_EQ(Selected(), "range \"say \"...\"one two\"");
	Key("\b");
	EXPECT_EQ(Xml(), "<doc><p> end</p></doc>");
	Undo();
	EXPECT_EQ(Selected(), "range \"say \"...\"one two\"");
}
