#pragma once

#include "Action.h"

class Text;

// Inserts a copy of a run of one text into another (or the same) text.
// The selection is not touched.
class CopyCharsAction : public Action {
public:
	CopyCharsAction(Text* source, unsigned long sourceOffset, unsigned long length, Text* dest,
	                unsigned long destOffset);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

private:
	Text* source;
	unsigned long sourceOffset;
	unsigned long length;
	Text* dest;
	unsigned long destOffset;
};
