#pragma once

#include "Action.h"

class Text;

// Puts the caret at a byte offset of a text at the end of an edit; undoing
// clears it.
class SelectPointAction : public Action {
public:
	SelectPointAction(Text* text, unsigned long offset);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Text* GetText() const { return text; }
	unsigned long Offset() const { return offset; }

private:
	Text* text;
	unsigned long offset;
};
