#pragma once

#include "Rectangle.h"

#include <vector>

// Keeps a window frame and margins read from a settings file or from a
// document within what the screens can show: either may come from other
// screens, or from someone else.
class ScreenFit {
public:
	// The least a fitted frame keeps of each side.
	static constexpr float minWidth = 160;
	static constexpr float minHeight = 120;

	// The frame on the monitor that holds its top-left corner, or else the
	// one it overlaps most (monitors are the work areas, the primary's
	// first), or moved to the primary's top-left corner when it lies off
	// every one; kept from beyond that monitor's left and
	// top edges, and, reaching past its right or bottom edge, narrowed or
	// shortened to end `margin` before it.
	static Rectangle Frame(Rectangle frame, const std::vector<Rectangle>& monitors, float margin);
	// A margin that leaves the text room: at least 0, at most a third of
	// the window's extent (its width for the horizontal margin, its height
	// for the vertical one), so that a third or more is always text.
	static int Margin(int margin, int extent);
};
