#pragma once

#include "Action.h"

class Text;

// Cuts a text in two at a byte offset: the tail moves into a new text
// inserted right after it. The new text is kept across undo and redo, and
// owned by the action while not done.
class SplitTextAction : public Action {
public:
	SplitTextAction(Text* text, unsigned long offset);
	~SplitTextAction() override;

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Text* GetText() const { return text; }
	// The text that holds the part after the offset.
	Text* GetNewText() const { return newText; }

private:
	Text* text;
	unsigned long offset;
	Text* newText;
};
