#pragma once

#include "BPoint.h"
#include "ReplayStep.h"

#include <string>

class DisplayDirector;

// Finds where a "-text" or "-block" replay step points, in the view's
// coordinates, from a director's display tree as laid out now: the same
// geometry a click search walks, so the point lands on what it names
// whatever the fonts' widths. Call it only while the window is at rest.
//
// A text is looked for in what the tree shows, in document order: every
// text display's glyphs as drawn (smart quotes and dashes as shown, a run
// of blanks as one blank outside preformatted text), generated text such
// as list numbers and placeholders included; leaf blocks are kept apart,
// so a text never spans two of them. A block is an element's display,
// found by a path of child elements below the root.
class ReplayLocator {
public:
	explicit ReplayLocator(DisplayDirector* director) : director(director) {}

	// False with the reason when the target is not shown, is out of the
	// document area in sight, or the anchor has no place on it.
	bool Locate(const ReplayStep& step, BPoint* point, std::string* reason);

private:
	bool LocateText(const ReplayStep& step, BPoint* docPoint, std::string* reason);
	bool LocateBlock(const ReplayStep& step, BPoint* docPoint, std::string* reason);

	DisplayDirector* director;
};
