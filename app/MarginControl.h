#pragma once

#include "Control.h"

class View;

// A handle at a corner of the document area that drags one margin: a bar
// along the document's edge with an arrow pointing at it.
class MarginControl : public Control {
public:
	static constexpr float barLength = 40;
	static constexpr float arrowLength = 10;
	static constexpr float arrowXOffset = 6;
	static constexpr float arrowYOffset = 6;
	static constexpr float minHMargin = 1;
	static constexpr float minVMargin = 1;

	using Control::Control;

	void Draw(DisplayDirector* director) override;

protected:
	// In the faded control colour on the drawing view.
	virtual void DrawHandle(View* view, const Rectangle& rect) = 0;
};
