/*
 * Draws the menu button as a ring and toggles the window's menu when it is pressed. Placement is
 * worked out from the view's bounds alone: CircleIn gives the ring's box and RectIn widens it to
 * the control's rectangle.
 */
#include "MenuControl.h"

#include "MenuDirector.h"
#include "View.h"
#include "WindowDirector.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Rectangle MenuControl::CircleIn(const Rectangle& viewBounds)
{
	float right = viewBounds.right - (float) xPos;
	float top = viewBounds.top + (float) yPos;
	// In a view with its top at 0 and its right edge at 800, the ring spans 778 to 790 across and
	// 30 to 42 down; RectIn makes that 776 to 792 and 28 to 44.
	return Rectangle(right - (float) diameter, top, right, top + (float) diameter);
}

Rectangle MenuControl::RectIn(const Rectangle& viewBounds)
{
	return CircleIn(viewBounds).InsetByCopy(-2, -2);
}

Rectangle MenuControl::GetRect()
{
	return RectIn(windowDirector->ViewBounds());
}

void MenuControl::Draw(DisplayDirector* director)
{
	if (windowDirector->MenuIsVisible())
		return;
	int alpha = CurAlpha(director);
	if (alpha == 0)
		return;
	Rectangle circle = CircleIn(windowDirector->ViewBounds());
	View* view = director->DrawingView();
	view->PushState();
	view->SetDrawingMode(View::alphaMode);
	view->SetPenSize(lineWidth);
	// An opaque white ring goes first, so that the faded one blends with white and not with
	// whatever was drawn there before.
	view->SetHighColor(rgb_color{255, 255, 255, 255});
	view->StrokeEllipse(circle);
	view->SetHighColor(WithAlpha(MenuDirector::borderColor, alpha));
	view->StrokeEllipse(circle);
	view->PopState();
}

void MenuControl::MouseDown(int x, int y, DisplayDirector* director)
{
	if (windowDirector->MenuIsVisible())
		windowDirector->HideMenu();
	else
		windowDirector->ShowMenu();
}
