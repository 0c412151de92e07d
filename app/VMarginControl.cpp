/*
 * Places and draws the handle of the vertical margin and turns a drag on it into new margins. The
 * handle's place is worked out from the director's current margin, so it follows each change. A
 * drag runs as a loop inside MouseDown until the buttons are released.
 */
#include "VMarginControl.h"

#include "View.h"
#include "WindowDirector.h"

#include <algorithm>
#include <cmath>

[[maybe_unused]] static constexpr bool useAssertions = true;

Rectangle VMarginControl::GetRect()
{
	// With a view bottom of 599 and a margin of 40 the handle starts at 560.
	int top = (int) (windowDirector->ViewBounds().bottom - (float) windowDirector->GetVMargin() + 1);
	int left = windowDirector->GetHMargin();
	return Rectangle(left, top, left + (int) barLength, top + (int) arrowLength);
}

void VMarginControl::DrawHandle(View* view, const Rectangle& rect)
{
	float x = std::ceil((rect.left + rect.right) / 2);
	view->StrokeLine(rect.LeftTop(), BPoint(rect.right, rect.top));
	view->StrokeLine(BPoint(x, rect.top), BPoint(x, rect.bottom));
	view->StrokeLine(BPoint(x - arrowXOffset, rect.top + arrowYOffset), BPoint(x, rect.top));
	view->StrokeLine(BPoint(x + arrowXOffset, rect.top + arrowYOffset), BPoint(x, rect.top));
}

void VMarginControl::MouseDown(int x, int y, DisplayDirector* director)
{
	float viewBottom = windowDirector->ViewBounds().bottom;
	// Measured from the margin itself, so that a press that does not move
	// leaves the margin as it was.
	float offset = (float) y - (viewBottom - (float) windowDirector->GetVMargin());
	int lastMargin = windowDirector->GetVMargin();
	View* view = windowDirector->WindowView();
	while (view->GetMouseButtons() != 0) {
		float wanted = viewBottom - (view->GetMousePoint().y - offset);
		wanted = std::min(wanted, (float) windowDirector->LargestVMargin());
		// The minimum is applied last, so it wins when the largest allowed margin is smaller.
		int margin = (int) std::max(wanted, minVMargin);
		// Only a change of a whole unit reaches the director; otherwise the loop pauses, so a
		// resting pointer does not keep it spinning.
		if (margin != lastMargin) {
			windowDirector->SetVMargin(margin);
			lastMargin = margin;
		}
		else
			view->MouseTrackingPause();
	}
}
