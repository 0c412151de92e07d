/*
 * Checks the value types that drawing and messages are built on: rectangles, regions, shape
 * corners, key codes and message wrappers. The expected numbers follow from edges that belong to
 * the rectangle, so a width is one less than the columns it covers. No window system is set up, as
 * nothing is drawn.
 */
#include "app/BRegion.h"
#include "app/Keys.h"
#include "app/Message.h"
#include "app/MessageCode.h"
#include "app/Rectangle.h"
#include "app/Shape.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>

TEST(Rectangle, EdgesAreInclusive)
{
	Rectangle r(10, 20, 30, 25);
	EXPECT_EQ(r.Width(), 20);
	EXPECT_EQ(r.Height(), 5);
	EXPECT_TRUE(r.Contains(BPoint(30, 25)));
	EXPECT_FALSE(r.Contains(BPoint(30.5f, 25)));
	EXPECT_TRUE(r.Contains(Rectangle(10, 20, 30, 25)));
	// Sharing the single corner point (30,25) is enough to intersect; one step to the right is
	// not.
	EXPECT_TRUE(r.Intersects(Rectangle(30, 25, 40, 40)));
	EXPECT_FALSE(r.Intersects(Rectangle(31, 25, 40, 40)));
	EXPECT_FALSE(Rectangle().IsValid());
	EXPECT_EQ(r | Rectangle(0, 0, 1, 1), Rectangle(0, 0, 30, 25));
	// Each call works on a copy, so r keeps its edges for the checks that follow.
	EXPECT_EQ(Rectangle(r).InsetBy(2, 1), Rectangle(12, 21, 28, 24));
	EXPECT_EQ(Rectangle(r).OffsetBy(BPoint(1, 2)), Rectangle(11, 22, 31, 27));
	EXPECT_EQ(Rectangle(r).OffsetTo(0, 0), Rectangle(0, 0, 20, 5));
	EXPECT_EQ(r.LeftTop(), BPoint(10, 20));
}

TEST(Region, IncludeAndExcludeKeepDisjointPixels)
{
	BRegion region;
	region.Include(Rectangle(0, 0, 9, 9));
	region.Include(Rectangle(5, 5, 14, 14));  // overlaps by 5x5
	// Columns and rows 5 to 9 are in both squares and count once, which leaves 175.
	EXPECT_EQ(region.Area(), 100 + 100 - 25);
	region.Exclude(Rectangle(0, 0, 14, 4));
	// The excluded strip is 15 by 5, but in its rows the region reached only to column 9, so 50
	// pixels go and 125 stay.
	EXPECT_EQ(region.Area(), 175 - 50);
	EXPECT_TRUE(region.Contains(BPoint(14, 14)));
	EXPECT_FALSE(region.Contains(BPoint(2, 2)));
	EXPECT_EQ(region.Frame(), Rectangle(0, 5, 14, 14));
	region.Set(Rectangle(1, 1, 2, 2));
	EXPECT_EQ(region.CountRects(), 1);
	EXPECT_EQ(region.RectAt(0), Rectangle(1, 1, 2, 2));
	region.MakeEmpty();
	EXPECT_EQ(region.CountRects(), 0);
}

TEST(Shape, CornerControlPoints)
{
	Shape horizontal;
	horizontal.HorizontalCornerTo(8, 8);
	const Path::Segment& h = horizontal.NativeShape()->Segments().back();
	// The curve leaves (0,0) sideways and arrives downwards; its control points lie halfway along
	// the two sides of the corner.
	EXPECT_EQ(h.points[0], BPoint(4, 0));
	EXPECT_EQ(h.points[1], BPoint(8, 4));
	EXPECT_EQ(h.points[2], BPoint(8, 8));
	EXPECT_EQ(horizontal.CurrentPoint(), BPoint(8, 8));

	Shape vertical;
	vertical.VerticalCornerTo(BPoint(8, 8));
	const Path::Segment& v = vertical.NativeShape()->Segments().back();
	// The same corner taken the other way round: down first, then sideways.
	EXPECT_EQ(v.points[0], BPoint(0, 4));
	EXPECT_EQ(v.points[1], BPoint(4, 8));

	vertical.Clear();
	EXPECT_TRUE(vertical.NativeShape()->IsEmpty());
	EXPECT_EQ(vertical.CurrentPoint(), BPoint(0, 0));
}

TEST(Keys, SpecialKeysAreOneByteEach)
{
	struct Case {
		string_slice key;
		char byte;
	} cases[] = {
		{Keys::PageUpKey, 0x0B},  {Keys::PageDownKey, 0x0C},  {Keys::HomeKey, 0x01},      {Keys::EndKey, 0x04},
		{Keys::UpArrowKey, 0x1E}, {Keys::DownArrowKey, 0x1F}, {Keys::LeftArrowKey, 0x1C}, {Keys::RightArrowKey, 0x1D},
		{Keys::EscKey, 0x1B},     {Keys::DelKey, 0x7F},
	};
	for (const Case& c : cases) {
		ASSERT_EQ(c.key.length(), 1u);
		EXPECT_EQ(c.key[0], c.byte);
		char delivered[] = {c.byte};
		// The bytes sit in a local array, so this equality has to go by content and not by
		// address.
		EXPECT_EQ(string_slice(delivered, 1u), c.key);
	}
}

TEST(Message, OwnsOnlyWhatItMade)
{
	BMessage outside(MessageCode("Scr+"));
	outside.AddInt32("clicks", 2);
	{
		// The wrapper ends with this block and must leave the message it was given alone, as the
		// check after the block shows.
		Message wrapped(&outside);
		EXPECT_EQ(wrapped.What(), MessageCode("Scr+"));
		EXPECT_EQ(wrapped.NativeMessage(), &outside);
	}
	EXPECT_EQ(outside.Int32Or("clicks", 0), 2);  // still alive
	Message owned(7);
	EXPECT_EQ(owned.What(), 7u);
	std::string text;
	// The field exists as a number, so asking for a string by the same name has to fail.
	EXPECT_FALSE(outside.FindString("clicks", &text));  // another type
	EXPECT_EQ(outside.Int32Or("missing", -1), -1);
}
