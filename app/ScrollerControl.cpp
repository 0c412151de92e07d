/*
 * Draws the page's scroll bar and turns a press on it into scrolling. GetRect and ThumbSpan work
 * out the bar and its thumb afresh from the window director, so drawing and dragging share one
 * geometry without storing it. MouseDown keeps control until the buttons are up, setting a scroll
 * target and stepping the scrolling as it goes.
 */
#include "ScrollerControl.h"

#include "View.h"
#include "WindowDirector.h"

#include <cmath>

[[maybe_unused]] static constexpr bool useAssertions = true;

Rectangle ScrollerControl::GetRect()
{
	Rectangle bounds = windowDirector->ViewBounds();
	// Centres the bar in the margin: with a margin of 48, (48 - 8) / 2 leaves 20 free on either
	// side.
	float right = bounds.right - (float) ((windowDirector->GetHMargin() - width) / 2);
	float bottom = bounds.bottom - (float) windowDirector->GetVMargin();
	return Rectangle(right - (float) width, bottom - (float) height, right, bottom);
}

void ScrollerControl::ThumbSpan(const Rectangle& rect, float& top, float& bottom)
{
	int documentHeight = windowDirector->GetDocumentHeight();
	// An empty document has height 0, which must not be divided by.
	float shown = documentHeight > 0 ? (float) windowDirector->GetScrollPos() / (float) documentHeight : 0;
	top = rect.top + shown * (float) height;
	bottom = top + windowDirector->GetVisibleProportion() * (float) height;
}

void ScrollerControl::Draw(DisplayDirector* director)
{
	int alpha = CurAlpha(director);
	if (alpha == 0)
		return;
	Rectangle rect = GetRect();
	float thumbTop, thumbBottom;
	ThumbSpan(rect, thumbTop, thumbBottom);
	View* view = director->DrawingView();
	view->PushState();
	view->SetDrawingMode(View::alphaMode);
	view->SetHighColor(WithAlpha(controlColor, alpha));
	Rectangle thumb(rect.left, thumbTop, rect.right, thumbBottom);
	view->StrokeRect(thumb);
	view->SetHighColor(WithAlpha(thumbColor, alpha));
	view->FillRect(thumb.InsetByCopy(1, 1));
	view->SetHighColor(WithAlpha(controlColor, alpha));
	view->StrokeLine(rect.LeftTop(), BPoint(rect.right, rect.top));
	view->StrokeLine(BPoint(rect.left, rect.bottom), rect.RightBottom());
	float middle = (float) (int) ((rect.left + rect.right) / 2);
	if (thumbTop - 1 >= rect.top)
		view->StrokeLine(BPoint(middle, rect.top), BPoint(middle, thumbTop - 1));
	if (thumbBottom + 1 <= rect.bottom)
		view->StrokeLine(BPoint(middle, thumbBottom + 1), BPoint(middle, rect.bottom));
	view->PopState();
}

void ScrollerControl::MouseDown(int x, int y, DisplayDirector* director)
{
	Rectangle rect = GetRect();
	float thumbTop, thumbBottom;
	ThumbSpan(rect, thumbTop, thumbBottom);
	float press = (float) y;
	// The length of thumb kept above the pointer. With the track's top at 100, the thumb's at 120
	// and a press at 130 inside it, this is 10; dragging to 150 gives (150 - 10 - 100) / 80, half
	// the document.
	float grab = 0;
	if (press > thumbTop && press < thumbBottom)
		grab = press - thumbTop;
	else if (press >= thumbBottom)
		grab = thumbBottom - thumbTop;

	View* view = windowDirector->WindowView();
	bool moved = false;
	float lastY = 0;
	while (view->GetMouseButtons() != 0) {
		BPoint pointer = view->GetMousePoint();
		// The first pass sets a target even if the pointer rests, so a press beside the thumb
		// works without a drag.
		if (!moved || pointer.y != lastY) {
			moved = true;
			lastY = pointer.y;
			float fraction = (pointer.y - grab - rect.top) / (float) height;
			windowDirector->SetScrollTarget(std::ceil(fraction * (float) windowDirector->GetDocumentHeight()));
		}
		if (!windowDirector->DoScrollStep())
			view->MouseTrackingPause();
	}
	// The scrolling stops where it is.
	windowDirector->SetScrollTarget((float) windowDirector->GetScrollPos());
}
