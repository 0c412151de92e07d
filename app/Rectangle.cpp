/*
 * Edge arithmetic for rectangles whose four edges all belong to them. The tests and the two
 * operators leave their operands alone, while the inset and offset methods change the rectangle
 * and return it for chaining.
 */
#include "Rectangle.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

bool Rectangle::Contains(BPoint point) const
{
	return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

bool Rectangle::Contains(const Rectangle& other) const
{
	return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
}

bool Rectangle::Intersects(const Rectangle& other) const
{
	// Touching edges count as meeting, since edges are inclusive.
	return IsValid() && other.IsValid() && other.left <= right && other.right >= left && other.top <= bottom &&
	       other.bottom >= top;
}

Rectangle Rectangle::operator&(const Rectangle& other) const
{
	// With left to right 0 to 10 and 20 to 30 this gives left 20 and right 10, which IsValid
	// refuses.
	return Rectangle(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
	                 std::min(bottom, other.bottom));
}

Rectangle Rectangle::operator|(const Rectangle& other) const
{
	return Rectangle(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
	                 std::max(bottom, other.bottom));
}

bool Rectangle::operator==(const Rectangle& other) const
{
	return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

Rectangle& Rectangle::InsetBy(float dx, float dy)
{
	// Negative amounts grow the rectangle.
	left += dx;
	right -= dx;
	top += dy;
	bottom -= dy;
	return *this;
}

Rectangle& Rectangle::OffsetBy(float dx, float dy)
{
	left += dx;
	right += dx;
	top += dy;
	bottom += dy;
	return *this;
}

Rectangle& Rectangle::OffsetTo(float x, float y)
{
	// Moves by the difference, so the size stays.
	return OffsetBy(x - left, y - top);
}
