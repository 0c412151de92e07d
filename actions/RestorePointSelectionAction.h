#pragma once

#include "Action.h"

class Text;

// Remembers a caret at a byte offset of a text: Do clears the selection,
// Undo puts the caret back.
class RestorePointSelectionAction : public Action {
public:
	RestorePointSelectionAction(Text* text, unsigned long offset);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Text* GetText() const { return text; }
	unsigned long Offset() const { return offset; }

private:
	Text* text;
	unsigned long offset;
};
