#pragma once

// The search for the selection a click makes: the point (document
// coordinates), the running y of the next block's top, and the left edge
// of the leaf block being searched.
struct FindSelectionContext {
	FindSelectionContext(int x, int y) : x(x), y(y) {}

	int x;
	int y;
	int curY = 0;
	int leftSpace = 0;
};
