#pragma once

#include "app/BPoint.h"
#include "app/Rectangle.h"
#include "app/rgb_color.h"

class Action;
class Selection;
class View;

// Where a dragged selection would land: shown as an arrow from the
// selection to the drop point while the drag lasts, and asked for the move
// or copy action at the drop. Document coordinates.
class Destination {
public:
	static constexpr rgb_color arrowColor = {0, 187, 255, 255};
	static constexpr float arrowLineWidth = 3.0f;

	// The dragged selection belongs to the director.
	explicit Destination(Selection* selection) : selection(selection) {}
	virtual ~Destination() = default;

	// All that the arrow may touch.
	virtual Rectangle ArrowBounds() = 0;
	virtual void DrawArrow(View* view, BPoint origin) = 0;
	// A new action, or null when the drop would change nothing.
	virtual Action* GetMoveAction() = 0;
	virtual Action* GetCopyAction() = 0;

	Selection* GetSelection() const { return selection; }

protected:
	Selection* selection;
};
