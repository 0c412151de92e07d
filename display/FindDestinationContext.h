#pragma once

class Selection;

// The search for where a dragged selection would land: the selection (the
// director's), the point (document coordinates), the running y of the next
// block's top, and the left edge of the leaf block being searched.
struct FindDestinationContext {
	FindDestinationContext(Selection* selection, int x, int y) : selection(selection), x(x), y(y) {}

	Selection* selection;
	int x;
	int y;
	int curY = 0;
	int leftSpace = 0;
};
