#pragma once

#include "Action.h"

class Text;

// Inserts a copy of a run of one text into another (or the same) text.
// The selection is dropped, since it may stand on glyphs the change
// rebuilds; the actions around it set the next one.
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
