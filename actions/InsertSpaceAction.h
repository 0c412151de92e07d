#pragma once

#include "Action.h"

class Text;

// Inserts one space. The selection is dropped, since it may stand on
// glyphs the change rebuilds; the actions around it set the next one.
class InsertSpaceAction : public Action {
public:
	InsertSpaceAction(Text* text, unsigned long offset);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	unsigned long SpaceLength() const { return 1; }

private:
	Text* text;
	unsigned long offset;
};
