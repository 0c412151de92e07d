#include "dom/DOMUtils.h"
#include "selection/BlocksSelection.h"
#include "tests/ranges/RangeFixture.h"

// Block selections made with the pointer as the window's tracking loops
// make them: clicks in the gaps, double clicks up to a block, shift-clicks
// that grow a run of blocks.
class BlockTrackingTest : public RangeTest {
protected:
	// Paragraphs 13 high with 10 below each: tops 0, 23, 46, 69.
	void OpenFour() { Open("<doc><p>aaa</p><p>bbb</p><p>ccc</p><p>ddd</p></doc>"); }

	std::string Run()
	{
		auto* run = dynamic_cast<BlocksSelection*>(Current());
		if (!run)
			return Selected();
		auto text = [](BlockableDisplayNode* block) {
			auto* element = dynamic_cast<ElementDisplayNode*>(block);
			return element ? Str(DOMUtils::NodeContents(element->GetElement())) : std::string("~");
		};
		return "run " + text(run->FirstNode()) + ".." + text(run->LastNode());
	}
};

TEST_F(BlockTrackingTest, AClickInTheGapTypesANewParagraphThere)
{
	OpenFour();
	Click(BPoint(20, 18));
	Type("new");
	EXPECT_EQ(Xml(), "<doc><p>aaa</p><p>new</p><p>bbb</p><p>ccc</p><p>ddd</p></doc>");
	EXPECT_EQ(Selected(), "glyphs 3 [new|]");
}

TEST_F(BlockTrackingTest, ShiftClicksGrowABlockIntoARunAndUndoBringsItBack)
{
	OpenFour();
	// The only word of the paragraph's only text: the paragraph itself.
	DoubleClick(BPoint(10, 28));
	ASSERT_EQ(Selected(), "block <p>");
	ShiftClick(BPoint(10, 74));
	EXPECT_EQ(Run(), "run bbb..ddd");
	ShiftClick(BPoint(10, 4));
	EXPECT_EQ(Run(), "run aaa..ddd");
	Key("\b");
	EXPECT_EQ(Xml(), "<doc/>");
	Undo();
	EXPECT_EQ(Xml(), "<doc><p>aaa</p><p>bbb</p><p>ccc</p><p>ddd</p></doc>");
	EXPECT_EQ(Run(), "run aaa..ddd");
	// A shift-click inside the run changes nothing.
	ShiftClick(BPoint(10, 50));
	EXPECT_EQ(Run(), "run aaa..ddd");
}
