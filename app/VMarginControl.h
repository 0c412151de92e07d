#pragma once

#include "MarginControl.h"

// The handle just below the document area, at its left edge: dragging it
// up or down sets the vertical margin.
class VMarginControl : public MarginControl {
public:
	using MarginControl::MarginControl;

	Rectangle GetRect() override;
	void MouseDown(int x, int y, DisplayDirector* director) override;

protected:
	void DrawHandle(View* view, const Rectangle& rect) override;
};
