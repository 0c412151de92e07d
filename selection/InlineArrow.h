#pragma once

#include "app/BPoint.h"
#include "app/Rectangle.h"
#include "app/rgb_color.h"

class Selection;
class View;

// The arrow from a dragged text selection to a drop point in text. A drop
// point that is not clearly above or below the selection gets a loop over
// or under its line, so that the arrow never runs along the text.
class InlineArrow {
public:
	static constexpr int arrowheadWidth = 8;
	static constexpr int arrowheadHeight = 6;
	static constexpr int arrowLineWidth = 2;
	static constexpr int loopZone = 24;
	static constexpr int loopHeight = 16;
	static constexpr int lineSlop = 1;
	static constexpr rgb_color arrowColor = {0, 187, 255, 255};

	// From start (on the selection) to end (the drop point's baseline);
	// destAbove: the drop point lies above the selection's middle.
	InlineArrow(BPoint start, BPoint end, bool destAbove, int ascent);

	// The arrow from the dragged selection to a drop point on a baseline.
	static InlineArrow Toward(Selection* selection, BPoint dropPoint, int ascent);

	Rectangle Bounds() const;
	void Draw(View* view, BPoint origin) const;

	BPoint Start() const { return start; }
	BPoint End() const { return end; }
	bool Loops() const { return loop; }
	bool PointsDown() const { return pointsDown; }

private:
	BPoint start;
	BPoint end;
	bool loop = false;
	bool pointsDown = false;
};
