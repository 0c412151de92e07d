#include "app/WindowCascade.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string Text(const Rectangle& r)
{
	return std::to_string((int) r.left) + " " + std::to_string((int) r.top) + " " + std::to_string((int) r.right) +
	       " " + std::to_string((int) r.bottom);
}

}  // namespace

// Windows opened one after the other on a 1024 x 768 work area below a
// 24-pixel panel: each steps a title bar down and across, and the one that
// would reach past the work area goes back to the first place.
TEST(WindowCascade, StepsDownAndAcrossAndWrapsAtTheWorkArea)
{
	const Rectangle work(0, 24, 1023, 767);
	const Rectangle frame(40, 60, 620, 660);
	struct Case {
		Rectangle frame;
		const char* placed;
	} cases[] = {
		{frame, "40 60 620 660"},
		{frame, "64 84 644 684"},
		{frame, "88 108 668 708"},
		{frame, "112 132 692 732"},
		{frame, "136 156 716 756"},
		// 780 would pass the bottom edge, 767.
		{frame, "40 60 620 660"},
		{frame, "64 84 644 684"},
		// New windows were given another place: the cascade starts there.
		{Rectangle(100, 80, 500, 400), "100 80 500 400"},
		{Rectangle(100, 80, 500, 400), "124 104 524 424"},
		// A window too large to move at all stays where it was meant to be.
		{Rectangle(0, 24, 1023, 767), "0 24 1023 767"},
		{Rectangle(0, 24, 1023, 767), "0 24 1023 767"},
	};
	WindowCascade cascade;
	int i = 0;
	for (const Case& c : cases)
		EXPECT_EQ(Text(cascade.Place(c.frame, work)), c.placed) << "window " << i++;
}
