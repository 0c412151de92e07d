/*
 * Works out and draws the arrow that shows where dragged text would land. The constructor settles
 * whether the arrow loops, which way its head points and where its tip lies. Bounds and Draw both
 * build on these results and the same constants, so a change to the drawn shape must be made in
 * both.
 */
#include "InlineArrow.h"

#include "Selection.h"
#include "app/View.h"

#include <algorithm>

InlineArrow::InlineArrow(BPoint start, BPoint end, bool destAbove, int ascent) : start(start), end(end)
{
	// An arrow coming down points at the middle of the letters rather than
	// into their foot.
	float raise = (float) (ascent / 2);
	// With start.y 100 and ascent 12, a drop above at y 80 is within loopZone: it loops and its
	// tip rises to 74. A drop at y 70 gets a plain curve that points up at 70.
	if (destAbove) {
		if (this->end.y >= start.y - (float) loopZone) {
			loop = true;
			pointsDown = true;
			this->end.y -= raise;
		}
	}
	else if (this->end.y <= start.y + (float) loopZone)
		loop = true;
	else {
		pointsDown = true;
		this->end.y -= raise;
	}
}

InlineArrow InlineArrow::Toward(Selection* selection, BPoint dropPoint, int ascent)
{
	Rectangle bounds = selection->Bounds();
	bool destAbove = dropPoint.y < (bounds.top + bounds.bottom) / 2;
	return InlineArrow(selection->DragStartPoint(dropPoint), dropPoint, destAbove, ascent);
}

Rectangle InlineArrow::Bounds() const
{
	// The slop of 1 covers the half of the 2 wide pen that falls outside the line.
	const float slop = (float) lineSlop;
	const float halfHead = (float) (arrowheadWidth / 2);
	float left = std::min(end.x - halfHead - slop, start.x - slop);
	float right = std::max(start.x + slop, end.x + halfHead + slop);
	float top, bottom;
	if (loop && pointsDown)
		top = end.y - (float) loopHeight - slop;
	else
		top = std::min(start.y - slop, end.y - slop - (pointsDown ? (float) arrowheadHeight : 0.0f));
	if (loop && !pointsDown)
		bottom = end.y + (float) loopHeight + slop;
	else
		bottom = std::max(start.y + slop, end.y + slop + (pointsDown ? 0.0f : (float) arrowheadHeight));
	return Rectangle((int) left, (int) top, (int) right, (int) bottom);
}

void InlineArrow::Draw(View* view, BPoint origin) const
{
	BPoint from = start + origin;
	BPoint to = end + origin;
	view->PushState();
	view->SetPenSize(arrowLineWidth);
	view->SetHighColor(arrowColor);
	if (loop) {
		float loopY = pointsDown ? to.y - (float) loopHeight : to.y + (float) loopHeight;
		BPoint mid((from.x + to.x) / 2, loopY);
		// The doubled control point makes the curve leave start vertically and reach mid
		// horizontally, so the two halves join without a kink.
		BPoint toMid[4] = {from, BPoint(from.x, loopY), BPoint(from.x, loopY), mid};
		view->StrokeBezier(toMid);
		BPoint toEnd[4] = {mid, BPoint(to.x, loopY), BPoint(to.x, loopY), to};
		view->StrokeBezier(toEnd);
	}
	else {
		BPoint curve[4] = {from, BPoint(from.x, (from.y + to.y) / 2), BPoint(to.x, from.y), to};
		view->StrokeBezier(curve);
	}
	float headY = pointsDown ? to.y - (float) arrowheadHeight : to.y + (float) arrowheadHeight;
	view->StrokeLine(to, BPoint(to.x - (float) (arrowheadWidth / 2), headY));
	view->StrokeLine(to, BPoint(to.x + (float) (arrowheadWidth / 2), headY));
	view->PopState();
}
