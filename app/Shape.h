#pragma once

#include "BPoint.h"
#include "Path.h"

// A path of straight lines and quarter-curve corners, with the end of the
// last segment as its current point.
class Shape {
public:
	Shape() : current(0, 0) {}

	void MoveTo(BPoint p);
	void MoveTo(int x, int y) { MoveTo(BPoint((float) x, (float) y)); }
	void LineTo(BPoint p);
	void LineTo(int x, int y) { LineTo(BPoint((float) x, (float) y)); }
	// Leaves the current point horizontally and arrives at p vertically.
	void HorizontalCornerTo(BPoint p);
	void HorizontalCornerTo(int x, int y) { HorizontalCornerTo(BPoint((float) x, (float) y)); }
	// Leaves the current point vertically and arrives at p horizontally.
	void VerticalCornerTo(BPoint p);
	void VerticalCornerTo(int x, int y) { VerticalCornerTo(BPoint((float) x, (float) y)); }
	void Close() { path.Close(); }
	void Clear();

	BPoint CurrentPoint() const { return current; }
	const Path* NativeShape() const { return &path; }

	// A rectangle with corners of the given radius.
	static void RoundRect(Shape& shape, const Rectangle& rect, float radius);

private:
	Path path;
	BPoint current;
};
