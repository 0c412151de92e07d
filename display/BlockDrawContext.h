#pragma once

#include "DisplayContext.h"

class View;

// Drawing the block tree: the view, the offsets from document to view
// coordinates, the document span to draw, and the running document y of
// the next block's top.
struct BlockDrawContext : DisplayContext {
	BlockDrawContext(DisplayDirector* director, View* view, int xOffset, int yOffset, int top, int bottom)
		: DisplayContext(director), view(view), xOffset(xOffset), yOffset(yOffset), top(top), bottom(bottom)
	{
	}

	View* view;
	int xOffset;
	int yOffset;
	int top;
	int bottom;
	int curY = 0;
};
