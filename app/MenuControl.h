#pragma once

#include "Control.h"

// The button that opens the window's pop-up menu: a small ring in the top
// right margin.
class MenuControl : public Control {
public:
	static constexpr int xPos = 10;
	static constexpr int yPos = 30;
	static constexpr int diameter = 12;
	static constexpr int lineWidth = 3;

	using Control::Control;

	Rectangle GetRect() override;
	// Nothing while the menu is shown.
	void Draw(DisplayDirector* director) override;
	// Shows the menu, or hides it when it is shown.
	void MouseDown(int x, int y, DisplayDirector* director) override;

	// Where the control sits in a view of these bounds: the menu hangs
	// from it.
	static Rectangle RectIn(const Rectangle& viewBounds);

private:
	// The ring's box; the control reaches a little beyond it.
	static Rectangle CircleIn(const Rectangle& viewBounds);
};
