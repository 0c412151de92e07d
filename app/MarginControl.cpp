/*
 * Draws a margin handle in the control colour at its current alpha: Draw prepares and restores the
 * view's state around DrawHandle, which supplies the shape, and does nothing at alpha 0.
 */
#include "MarginControl.h"

#include "DisplayDirector.h"
#include "View.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void MarginControl::Draw(DisplayDirector* director)
{
	int alpha = CurAlpha(director);
	if (alpha == 0)
		return;
	View* view = director->DrawingView();
	view->PushState();
	view->SetDrawingMode(View::alphaMode);
	view->SetHighColor(WithAlpha(controlColor, alpha));
	DrawHandle(view, GetRect());
	view->PopState();
}
