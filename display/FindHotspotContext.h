#pragma once

#include "DisplayContext.h"

// The search for the hotspot under the pointer: the director (whose
// stylesheet says what reacts to clicks), the point (document
// coordinates), the running y of the next block's top, and the left edge
// of the leaf block being searched.
struct FindHotspotContext : DisplayContext {
	FindHotspotContext(DisplayDirector* director, int x, int y) : DisplayContext(director), x(x), y(y) {}

	int x;
	int y;
	int curY = 0;
	int leftSpace = 0;
};
