/*
 * Draws the status lines against the right edge of the window's view. The place is worked out from
 * the view's bounds on each call, with the width of "Changed" as the base that DrawnRect widens
 * and DrawLine starts from.
 */
#include "StatusControl.h"

#include "Font.h"
#include "View.h"
#include "WindowDirector.h"
#include "sources/DocumentSource.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

StatusControl::StatusControl(WindowDirector* director)
	: Control(director), font(std::make_unique<Font>(fontFamily, fontSize, Font::Bold))
{
}

StatusControl::~StatusControl() = default;

Rectangle StatusControl::GetRect()
{
	Rectangle bounds = windowDirector->ViewBounds();
	float right = bounds.right - (float) xPos;
	float top = bounds.top + (float) yPos;
	return Rectangle(right - (float) font->WidthOf(changedStr), top, right, top + (float) font->LineHeight());
}

Rectangle StatusControl::DrawnRect()
{
	Rectangle rect = GetRect();
	for (const char* text : {sentStr, unsentStr, readOnlyStr})
		rect.left = std::min(rect.left, rect.right - (float) font->WidthOf(text));
	rect.bottom = rect.top + (float) (3 * font->LineHeight());
	return rect;
}

void StatusControl::Draw(DisplayDirector* director)
{
	View* view = director->DrawingView();
	view->PushState();
	view->SetDrawingMode(View::copyMode);
	view->SetHighColor(controlColor);
	view->SetFont(font.get());
	if (director->IsDirty())
		DrawLine(view, changedStr, 0);
	// Row 0 stays reserved for "Changed" even while it is not drawn, so the others do not jump.
	// "Read-only" takes row 1, or row 2 below a new message's line.
	int line = 1;
	DocumentSource* source = director->GetDocSource();
	if (source && source->IsNewMessage())
		DrawLine(view, source->IsSent() ? sentStr : unsentStr, line++);
	if (source && source->IsReadOnly())
		DrawLine(view, readOnlyStr, line++);
	view->PopState();
}

void StatusControl::DrawLine(View* view, const char* text, int line)
{
	Rectangle rect = GetRect();
	int left = std::min((int) rect.left, (int) rect.right - font->WidthOf(text));
	view->DrawString(text, left, (int) rect.top + font->Ascent() + line * font->LineHeight());
}
