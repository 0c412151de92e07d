#pragma once

#include "Action.h"

class Text;

// Remembers a caret standing on a space between words, by the space's byte
// offset: Do clears the selection, Undo puts the caret on that space again.
class RestoreBetweenWordsSelectionAction : public Action {
public:
	RestoreBetweenWordsSelectionAction(Text* text, unsigned long offset);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Text* GetText() const { return text; }
	unsigned long Offset() const { return offset; }

private:
	Text* text;
	unsigned long offset;
};
