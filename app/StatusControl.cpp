#include "StatusControl.h"

#include "Font.h"
#include "View.h"
#include "WindowDirector.h"
#include "sources/DocumentSource.h"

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

void StatusControl::Draw(DisplayDirector* director)
{
	Rectangle rect = GetRect();
	int baseline = (int) rect.top + font->Ascent();
	View* view = director->DrawingView();
	view->PushState();
	view->SetDrawingMode(View::copyMode);
	view->SetHighColor(controlColor);
	view->SetFont(font.get());
	if (director->IsDirty())
		view->DrawString(changedStr, (int) rect.left, baseline);
	DocumentSource* source = director->GetDocSource();
	if (source && source->IsNewMessage())
		view->DrawString(source->IsSent() ? sentStr : unsentStr, (int) rect.left, baseline + font->LineHeight());
	view->PopState();
}
