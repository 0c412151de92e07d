#pragma once

#include "Rectangle.h"
#include "rgb_color.h"

class DisplayDirector;
class WindowDirector;

// A small control drawn on the page itself, in the window's margins: it
// knows its place in the view, draws itself into the director's drawing
// view and handles a click on itself.
class Control {
public:
	static constexpr rgb_color controlColor{0, 186, 255, 255};
	// How far from a fading control the pointer still shows it.
	static constexpr float visibleZone = 64;

	explicit Control(WindowDirector* director) : windowDirector(director) {}
	virtual ~Control() = default;
	Control(const Control&) = delete;
	Control& operator=(const Control&) = delete;

	// In the window view's coordinates.
	virtual Rectangle GetRect() = 0;
	// Where its drawing may reach: redrawn with every frame, so that what
	// the control shows follows the window's state.
	virtual Rectangle DrawnRect() { return GetRect(); }
	virtual void Draw(DisplayDirector* director) = 0;
	virtual void MouseDown(int x, int y, DisplayDirector* director) = 0;

	// How opaque a fading control is drawn: fully on itself, fading out
	// with the pointer's distance, gone beyond the visible zone and while
	// the pointer is outside the view.
	int CurAlpha(DisplayDirector* director);
	// The same for a pointer at the given place.
	static int AlphaFor(const Rectangle& rect, BPoint pointer);

protected:
	static rgb_color WithAlpha(rgb_color color, int alpha);

	WindowDirector* windowDirector;
};
