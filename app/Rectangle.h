/*
 * Adds validity, containment, set operations and moving to the plain four edges of BRect, without
 * any fields of its own. Methods returning a reference change the rectangle in place; the Copy
 * variants work on a temporary and leave the original as it was.
 */
#pragma once

#include "BPoint.h"
#include "BRect.h"

// The program's rectangle: edges inclusive, width = right - left. A default
// rectangle is invalid (right < left).
class Rectangle : public BRect {
public:
	constexpr Rectangle() : BRect() {}
	// Not explicit, so a BRect can be given wherever a Rectangle is expected.
	constexpr Rectangle(const BRect& rect) : BRect(rect) {}
	// A call mixing int and float edges matches neither this constructor nor the float one better,
	// and doesn't compile.
	constexpr Rectangle(int left, int top, int right, int bottom)
		: BRect((float) left, (float) top, (float) right, (float) bottom)
	{
	}
	constexpr Rectangle(float left, float top, float right, float bottom) : BRect(left, top, right, bottom) {}
	Rectangle(BPoint leftTop, BPoint rightBottom) : BRect(leftTop.x, leftTop.y, rightBottom.x, rightBottom.y) {}

	// One less than the pixel columns covered: edges 0 and 9 give 9 for ten columns.
	float Width() const { return right - left; }
	float Height() const { return bottom - top; }
	// Equal edges are still valid.
	bool IsValid() const { return left <= right && top <= bottom; }
	BPoint LeftTop() const { return BPoint(left, top); }
	BPoint RightBottom() const { return BPoint(right, bottom); }

	bool Contains(BPoint point) const;
	bool Contains(const Rectangle& other) const;
	bool Intersects(const Rectangle& other) const;
	// The common part; invalid when there is none.
	Rectangle operator&(const Rectangle& other) const;
	// The smallest rectangle holding both.
	Rectangle operator|(const Rectangle& other) const;
	bool operator==(const Rectangle& other) const;
	bool operator!=(const Rectangle& other) const { return !(*this == other); }

	Rectangle& InsetBy(float dx, float dy);
	Rectangle& OffsetBy(float dx, float dy);
	Rectangle& OffsetBy(BPoint delta) { return OffsetBy(delta.x, delta.y); }
	Rectangle& OffsetTo(float x, float y);
	Rectangle& OffsetTo(BPoint point) { return OffsetTo(point.x, point.y); }
	Rectangle InsetByCopy(float dx, float dy) const { return Rectangle(*this).InsetBy(dx, dy); }
	Rectangle OffsetByCopy(float dx, float dy) const { return Rectangle(*this).OffsetBy(dx, dy); }
	Rectangle OffsetToCopy(float x, float y) const { return Rectangle(*this).OffsetTo(x, y); }
};
