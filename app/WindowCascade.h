#pragma once

#include "Rectangle.h"

#include <mutex>

// Places the windows that open without a place of their own, so that they
// do not all cover one another: each one a title bar's height below and to
// the right of the last, and back at the first place when the next step
// would leave the screen's work area. Windows open on several threads.
class WindowCascade {
public:
	// About the height of a title bar: enough to show the one behind.
	static constexpr float step = 24;

	// Where a window meant for the frame opens: the frame itself for the
	// first one, or when the frame's place has changed since (new windows
	// were given another default); the next step of the cascade after that.
	Rectangle Place(const Rectangle& frame, const Rectangle& workArea);

private:
	std::mutex mutex;
	bool started = false;
	BPoint origin;
	BPoint last;
};
