#pragma once

#include "BlockDrawContext.h"

// Drawing one leaf block: its content's top left and the span to draw, in
// view coordinates.
struct InlineDrawContext {
	InlineDrawContext(BlockDrawContext* block, int leftSpace)
		: director(block->director), view(block->view), x(leftSpace + block->xOffset), y(block->yOffset + block->curY),
		  top(block->top + block->yOffset), bottom(block->bottom + block->yOffset)
	{
	}

	DisplayDirector* director;
	View* view;
	int x;
	int y;
	int top;
	int bottom;
};
