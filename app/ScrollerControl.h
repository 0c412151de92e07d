#pragma once

#include "Control.h"

// The scroll bar of the page: a track in the right margin, ending level
// with the bottom of the document area, with a thumb that shows the part
// of the document in view and can be dragged.
class ScrollerControl : public Control {
public:
	static constexpr int width = 8;
	static constexpr int height = 80;
	static constexpr rgb_color thumbColor{213, 229, 255, 255};

	using Control::Control;

	Rectangle GetRect() override;
	void Draw(DisplayDirector* director) override;
	// A press on the thumb drags it by the point where it was grabbed; a
	// press above brings the thumb's top to the pointer, below its bottom.
	void MouseDown(int x, int y, DisplayDirector* director) override;

private:
	// The thumb's top and bottom in view coordinates.
	void ThumbSpan(const Rectangle& rect, float& top, float& bottom);
};
