/*
 * Adds an ellipse to a path as four joined cubic curves, starting and ending at its rightmost
 * point.
 */
#include "Path.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void Path::AddEllipse(BPoint c, float rx, float ry)
{
	// Control distance of a quarter circle drawn as one cubic curve.
	const float k = 0.5522847498f;
	// The control distance scales with each radius: a radius of 10 gives about 5.52.
	float kx = rx * k, ky = ry * k;
	MoveTo(BPoint(c.x + rx, c.y));
	CurveTo(BPoint(c.x + rx, c.y + ky), BPoint(c.x + kx, c.y + ry), BPoint(c.x, c.y + ry));
	CurveTo(BPoint(c.x - kx, c.y + ry), BPoint(c.x - rx, c.y + ky), BPoint(c.x - rx, c.y));
	CurveTo(BPoint(c.x - rx, c.y - ky), BPoint(c.x - kx, c.y - ry), BPoint(c.x, c.y - ry));
	CurveTo(BPoint(c.x + kx, c.y - ry), BPoint(c.x + rx, c.y - ky), BPoint(c.x + rx, c.y));
	Close();
}
