/*
 * Shows scroll and drawing speeds as a line of text near the bottom left of the view. A click
 * moves to the next mode and has the control's rectangle refreshed; Draw then asks DisplayText for
 * that mode's text, with the times read from the window director at that moment.
 */
#include "FrameRateControl.h"

#include "Font.h"
#include "View.h"
#include "WindowDirector.h"

#include <cstdio>

[[maybe_unused]] static constexpr bool useAssertions = true;

FrameRateControl::FrameRateControl(WindowDirector* director)
	: Control(director), font(std::make_unique<Font>(fontFamily, fontSize, Font::Normal))
{
}

FrameRateControl::~FrameRateControl() = default;

Rectangle FrameRateControl::GetRect()
{
	Rectangle bounds = windowDirector->ViewBounds();
	float left = bounds.left + (float) xPos;
	float bottom = bounds.bottom - (float) yPos;
	// Sized from widestText and not from the text of the moment, so the place to click is the same
	// in every mode, hidden included.
	return Rectangle(left, bottom - (float) font->LineHeight(), left + (float) font->WidthOf(widestText), bottom);
}

std::string FrameRateControl::DisplayText()
{
	char text[64];
	if (mode == framesPerSecondMode) {
		int64_t frameTime = windowDirector->LastScrollFrameTime();
		// No scroll has been timed, and the division below needs a time other than zero.
		if (frameTime == 0)
			return "----";
		// The time is in microseconds: 20000 gives "50.0 fps".
		std::snprintf(text, sizeof(text), "%2.1f fps", 1000000.0 / (double) frameTime);
		return text;
	}
	if (mode == drawTimesMode) {
		std::snprintf(text, sizeof(text), "%2.1fd/%2.1fb", (double) windowDirector->LastDrawTime() / 1000.0,
		              (double) windowDirector->LastBlitTime() / 1000.0);
		return text;
	}
	return std::string();
}

void FrameRateControl::Draw(DisplayDirector* director)
{
	if (mode == hiddenMode)
		return;
	std::string text = DisplayText();
	Rectangle rect = GetRect();
	View* view = director->DrawingView();
	view->PushState();
	view->SetDrawingMode(View::copyMode);
	view->SetHighColor(controlColor);
	view->SetFont(font.get());
	view->DrawString(string_slice(text.data(), (unsigned int) text.size()), (int) rect.left,
	                 (int) rect.top + font->Ascent());
	view->PopState();
}

void FrameRateControl::MouseDown(int x, int y, DisplayDirector* director)
{
	mode = (mode + 1) % 3;
	// The rectangle does not depend on the mode, so it also covers the text of the mode just left.
	director->RefreshViewRect(GetRect());
}
