#pragma once

// Four float edges, all inclusive. The program works with Rectangle, which
// adds the operations; this is the plain value the window system hands out.
struct BRect {
	constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
	constexpr BRect(float left, float top, float right, float bottom)
		: left(left), top(top), right(right), bottom(bottom)
	{
	}

	float left;
	float top;
	float right;
	float bottom;
};
