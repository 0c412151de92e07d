#include "app/ReplayLocator.h"
#include "app/ReplayScript.h"
#include "tests/display/DisplayFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Where the text and block steps point, in the fixed test font: every
// character 8 px wide, lines 13 px high. Without a window the view is the
// document itself, so the points are document points.
class ReplayLocatorTest : public DisplayTest {
protected:
	static constexpr const char* styles =
		"<element name='doc' display='block'/>"
		"<element name='p' display='block' margin-top='10px' margin-bottom='10px'/>"
		"<element name='em' display='inline'/>"
		"<element name='item' display='block'><display-contents><display-element display='inline'>* "
		"</display-element><all-contents/></display-contents></element>";

	void SetUp() override
	{
		Show("<doc><p>ab cd ab</p><p>x<em>yz</em>  w</p><item>one</item><p>a long line that wraps</p></doc>", styles,
		     120);
	}

	// The point of the step's line, or its failure as "! reason".
	std::string Where(const std::string& line)
	{
		ReplayScript script;
		EXPECT_TRUE(script.Parse(line)) << line;
		if (script.Steps().empty())
			return "unread";
		BPoint point;
		std::string reason;
		if (!ReplayLocator(director.get()).Locate(script.Steps()[0], &point, &reason))
			return "! " + reason;
		return std::to_string((int) point.x) + "," + std::to_string((int) point.y);
	}
};

TEST_F(ReplayLocatorTest, TextsPointAtTheirCharactersOnTheMiddleOfTheirLine)
{
	// The first paragraph's line is 13 high from y 0, so its middle is 6.
	EXPECT_EQ(Where("click-text \"ab\" start"), "0,6") << Dump();
	EXPECT_EQ(Where("click-text \"ab\" end"), "15,6");
	EXPECT_EQ(Where("click-text \"ab\" 2 start"), "48,6") << "the second \"ab\" starts after \"ab cd \"";
	EXPECT_EQ(Where("click-text \"ab\" 2 end"), "63,6");
	// From the left of "d" (24 + 8) to the right of the second "a" (56).
	EXPECT_EQ(Where("click-text \"d a\" middle"), "44,6");
	EXPECT_EQ(Where("click-text \"b c\""), "20,6") << "middle is the default";
}

TEST_F(ReplayLocatorTest, TextsRunAcrossElementsAndOneBlankStandsForARun)
{
	// The second paragraph starts 10 px below the first (13 high): y 23,
	// its middle 29. "x" then the emphasis "yz", then one blank for two.
	EXPECT_EQ(Where("click-text \"xy\" end"), "15,29") << Dump();
	EXPECT_EQ(Where("click-text \"z w\" end"), "39,29");
	EXPECT_EQ(Where("click-text \"z  w\""), "! \"z  w\" is not shown");
}

TEST_F(ReplayLocatorTest, GeneratedTextIsShownTextButBlocksAreKeptApart)
{
	EXPECT_EQ(Where("click-text \"* one\" start"), "0,52") << Dump();
	EXPECT_EQ(Where("click-text \"w*\""), "! \"w*\" is not shown");
}

TEST_F(ReplayLocatorTest, AMiddleIsRefusedAcrossLines)
{
	// "a long line " fills the first line of the last paragraph (top 69);
	// "that wraps" makes the second.
	EXPECT_EQ(Where("click-text \"that wraps\" middle"), "40,88") << Dump();
	EXPECT_EQ(Where("click-text \"line that\" middle"),
	          "! \"line that\" runs over two lines: aim at its start or its end");
	EXPECT_EQ(Where("click-text \"line that\" start"), "56,75");
	EXPECT_EQ(Where("click-text \"line that\" end"), "31,88");
}

TEST_F(ReplayLocatorTest, OccurrencesAreCountedAndMissingOnesNamed)
{
	EXPECT_EQ(Where("click-text \"ab\" 3"), "! \"ab\" is shown 2 times, not 3 times");
	EXPECT_EQ(Where("click-text \"one\" 2"), "! \"one\" is shown once, not 2 times");
	EXPECT_EQ(Where("click-text \"AB\""), "! \"AB\" is not shown") << "case counts";
}

TEST_F(ReplayLocatorTest, BlocksPointAtTheirCornersAndGaps)
{
	// The first paragraph: 0-12; the second: 23-35; the item 46-58.
	EXPECT_EQ(Where("click-block p"), "0,0") << Dump(false);
	EXPECT_EQ(Where("click-block p end"), "119,12");
	EXPECT_EQ(Where("click-block p[2] above"), "0,18") << "the middle of the gap from 13 to 23";
	EXPECT_EQ(Where("click-block p[1] below"), "0,18");
	EXPECT_EQ(Where("click-block item start"), "0,46");
	EXPECT_EQ(Where("click-block p above"), "! there is no gap above p");
	EXPECT_EQ(Where("click-block p[4]"), "! the document has no element p[4]");
	EXPECT_EQ(Where("click-block p[2]/em"), "! p[2]/em is not shown as a block");
	EXPECT_EQ(Where("click-block p/em"), "! the document has no element p[1]/em[1]");
}

}  // namespace
