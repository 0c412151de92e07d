#pragma once

#include "BPoint.h"
#include "Rectangle.h"

#include <vector>

// A path of straight lines and cubic curves, in the form every surface
// draws. Points of a curve are its two control points and its end.
class Path {
public:
	enum Op { MoveOp, LineOp, CurveOp, CloseOp };
	struct Segment {
		Op op;
		BPoint points[3];
	};

	void MoveTo(BPoint p) { segments.push_back({MoveOp, {p, {}, {}}}); }
	void LineTo(BPoint p) { segments.push_back({LineOp, {p, {}, {}}}); }
	void CurveTo(BPoint c1, BPoint c2, BPoint end) { segments.push_back({CurveOp, {c1, c2, end}}); }
	void Close() { segments.push_back({CloseOp, {{}, {}, {}}}); }
	void Clear() { segments.clear(); }
	// An ellipse through the middles of the rectangle's edges, as four curves.
	void AddEllipse(BPoint centre, float radiusX, float radiusY);

	bool IsEmpty() const { return segments.empty(); }
	const std::vector<Segment>& Segments() const { return segments; }

private:
	std::vector<Segment> segments;
};
