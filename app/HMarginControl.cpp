#include "HMarginControl.h"

#include "View.h"
#include "WindowDirector.h"

#include <algorithm>
#include <cmath>

[[maybe_unused]] static constexpr bool useAssertions = true;

Rectangle HMarginControl::GetRect()
{
	int right = windowDirector->GetHMargin() - 1;
	int bottom = (int) (windowDirector->ViewBounds().bottom - (float) windowDirector->GetVMargin());
	return Rectangle(right - (int) arrowLength, bottom - (int) barLength, right, bottom);
}

void HMarginControl::DrawHandle(View* view, const Rectangle& rect)
{
	float y = std::ceil((rect.top + rect.bottom) / 2);
	view->StrokeLine(BPoint(rect.right, rect.top), rect.RightBottom());
	view->StrokeLine(BPoint(rect.left, y), BPoint(rect.right, y));
	view->StrokeLine(BPoint(rect.right - arrowXOffset, y - arrowYOffset), BPoint(rect.right, y));
	view->StrokeLine(BPoint(rect.right - arrowXOffset, y + arrowYOffset), BPoint(rect.right, y));
}

void HMarginControl::MouseDown(int x, int y, DisplayDirector* director)
{
	// Measured from the margin itself, so that a press that does not move
	// leaves the margin as it was.
	int offset = windowDirector->GetHMargin() - x;
	int lastMargin = windowDirector->GetHMargin();
	View* view = windowDirector->WindowView();
	while (view->GetMouseButtons() != 0) {
		float wanted = (float) offset + view->GetMousePoint().x;
		// Never so wide that the text has no room left.
		wanted = std::min(wanted, (float) windowDirector->LargestHMargin());
		int margin = (int) std::max(wanted, minHMargin);
		if (margin != lastMargin) {
			windowDirector->SetHMargin(margin);
			lastMargin = margin;
		}
		else
			view->MouseTrackingPause();
	}
}
