#pragma once

#include "MarginControl.h"

// The handle just left of the document area, ending level with its
// bottom: dragging it sideways sets the horizontal margin.
class HMarginControl : public MarginControl {
public:
	using MarginControl::MarginControl;

	Rectangle GetRect() override;
	void MouseDown(int x, int y, DisplayDirector* director) override;

protected:
	void DrawHandle(View* view, const Rectangle& rect) override;
};
