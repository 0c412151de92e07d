/*
 * Checks how a window's frame is fitted to the monitors and how a page margin is limited by the
 * window's extent, with tables of inputs and expected results that include absurd and invalid
 * numbers.
 */
#include "app/ScreenFit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string Text(const Rectangle& r)
{
	return std::to_string((int) r.left) + " " + std::to_string((int) r.top) + " " + std::to_string((int) r.right) +
	       " " + std::to_string((int) r.bottom);
}

}  // namespace

// Two monitors side by side, the primary on the left below a 24-pixel
// panel; 6 px are kept free at the right and bottom edges.
TEST(ScreenFit, AFrameStaysOnItsMonitorOrComesBackToThePrimary)
{
	// With 6 pixels kept free, the primary's usable right edge is 1279 - 6 = 1273 and the bottom
	// 1023 - 6 = 1017. A frame is at least 160 by 120: one starting at 1250 would keep only 23
	// pixels, so it moves left to 1273 - 160 = 1113.
	const std::vector<Rectangle> monitors = {Rectangle(0, 24, 1279, 1023), Rectangle(1280, 0, 2559, 1023)};
	struct Case {
		const char* what;
		Rectangle frame;
		const char* fitted;
	} cases[] = {
		{"on the primary", Rectangle(40, 60, 620, 660), "40 60 620 660"},
		{"on the second monitor", Rectangle(1400, 100, 2000, 700), "1400 100 2000 700"},
		{"above the second", Rectangle(1400, -200, 2000, 500), "1400 0 2000 700"},
		{"off every monitor", Rectangle(5000, 3000, 5600, 3400), "0 24 600 424"},
		{"under the panel", Rectangle(40, 0, 620, 600), "40 24 620 624"},
		{"past the second's right edge", Rectangle(2200, 100, 2900, 700), "2200 100 2553 700"},
		{"a billion wide", Rectangle(100.0f, 100.0f, 1e9f, 500.0f), "100 100 1273 500"},
		{"taller than the screen", Rectangle(100, 100, 500, 90000), "100 100 500 1017"},
		{"at the very right, narrowed below its least width", Rectangle(1250, 100, 1600, 500), "1113 100 1273 500"},
		{"no width or height", Rectangle(100, 100, 100, 50), "100 100 260 220"},
		{"not a number", Rectangle(NAN, 0.0f, 10.0f, 10.0f), "0 24 160 144"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Text(ScreenFit::Frame(c.frame, monitors, 6)), c.fitted) << c.what;
}

TEST(ScreenFit, MarginsLeaveTheTextTwoThirdsOfTheWindow)
{
	// A margin is capped at a third of the extent, rounded down: 580 / 3 gives 193, 100 / 3 gives
	// 33. Negative margins and extents give 0.
	struct Case {
		int margin, extent, fitted;
	} cases[] = {
		{60, 580, 60}, {193, 580, 193}, {194, 580, 193}, {2147483647, 580, 193},
		{-40, 580, 0}, {60, 100, 33},   {60, 0, 0},      {60, -20, 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(ScreenFit::Margin(c.margin, c.extent), c.fitted) << c.margin << " in " << c.extent;
}
