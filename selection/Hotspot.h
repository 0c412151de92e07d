#pragma once

#include "app/BPoint.h"
#include "app/Rectangle.h"
#include "app/rgb_color.h"

class DisplayDirector;
class View;

// An element that reacts to a click instead of being selected: a link or
// an element with an action. The director keeps the one under the pointer
// and draws it outlined. Document coordinates.
class Hotspot {
public:
	// Orange at half strength.
	static constexpr rgb_color hotspotColor = {255, 130, 0, 128};

	virtual ~Hotspot() = default;

	virtual Rectangle Bounds() = 0;
	virtual bool ContainsPoint(BPoint point) = 0;
	virtual void Draw(View* view, BPoint origin) = 0;
	virtual void Clicked(DisplayDirector* director) = 0;

	// Kept as the place to dim the page behind a hotspot; it leaves the
	// page as it is.
	void FadeDocument(View* view, BPoint origin) {}
};
