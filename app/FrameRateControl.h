#pragma once

#include "Control.h"

#include <memory>
#include <string>

class Font;

// A hidden display at the bottom left of the page: a click on its place
// shows the frames per second of the last scroll, a second the times of
// the last draw and blit, a third hides it again.
class FrameRateControl : public Control {
public:
	static constexpr int xPos = 10;
	static constexpr int yPos = 3;
	static constexpr const char* fontFamily = "Dutch801 Rm BT";
	static constexpr int fontSize = 12;
	// The widest text shown: it sizes the control.
	static constexpr const char* widestText = "00.0d/0.00s/0.00b";

	enum Mode { hiddenMode = 0, framesPerSecondMode = 1, drawTimesMode = 2 };

	explicit FrameRateControl(WindowDirector* director);
	~FrameRateControl() override;

	Rectangle GetRect() override;
	void Draw(DisplayDirector* director) override;
	// The next mode, and its rectangle drawn again.
	void MouseDown(int x, int y, DisplayDirector* director) override;

	int GetMode() const { return mode; }
	// What the current mode shows; empty while hidden.
	std::string DisplayText();

private:
	std::unique_ptr<Font> font;
	int mode = hiddenMode;
};
