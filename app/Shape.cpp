/*
 * Builds a path from lines and curved corners, keeping its own copy of the end point because the
 * corner methods need it to place their control points.
 */
#include "Shape.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void Shape::MoveTo(BPoint p)
{
	path.MoveTo(p);
	current = p;
}

void Shape::LineTo(BPoint p)
{
	path.LineTo(p);
	current = p;
}

void Shape::HorizontalCornerTo(BPoint p)
{
	// From (0, 0) to (10, 10) the control points are (5, 0) and (10, 5), so the curve starts level
	// and ends upright.
	BPoint c = current;
	path.CurveTo(BPoint((c.x + p.x) / 2, c.y), BPoint(p.x, (c.y + p.y) / 2), p);
	current = p;
}

void Shape::VerticalCornerTo(BPoint p)
{
	BPoint c = current;
	path.CurveTo(BPoint(c.x, (c.y + p.y) / 2), BPoint((c.x + p.x) / 2, p.y), p);
	current = p;
}

void Shape::Clear()
{
	path.Clear();
	current = BPoint(0, 0);
}

void Shape::RoundRect(Shape& shape, const Rectangle& rect, float r)
{
	shape.MoveTo(BPoint(rect.left, rect.top + r));
	shape.VerticalCornerTo(BPoint(rect.left + r, rect.top));
	shape.LineTo(BPoint(rect.right - r, rect.top));
	shape.HorizontalCornerTo(BPoint(rect.right, rect.top + r));
	shape.LineTo(BPoint(rect.right, rect.bottom - r));
	shape.VerticalCornerTo(BPoint(rect.right - r, rect.bottom));
	shape.LineTo(BPoint(rect.left + r, rect.bottom));
	shape.HorizontalCornerTo(BPoint(rect.left, rect.bottom - r));
	shape.Close();
}
