#pragma once

#include "PointSelection.h"

class Word;

// A caret inside a word, before the character that starts charIndex bytes
// into the word's text (never at either end: those are between glyphs).
class CharacterSelection : public PointSelection {
public:
	CharacterSelection(TextDisplayNode* textNode, Word* word, int charIndex);

	void AcceptKey(string_slice key, DisplayDirector* director) override;
	// The whole word.
	void Promote(DisplayDirector* director) override;
	Selection* ExtendTo(BPoint point) override { return this; }
	Action* GetRestoreAction() override;
	bool CanPaste() override { return true; }
	void Paste(String text, DisplayDirector* director) override;
	BPoint Point() override;
	void InsertTag(String tagName, DisplayDirector* director) override;
	unsigned long CaretOffset() override;

	Word* GetWord() const { return word; }
	int CharIndex() const { return charIndex; }

private:
	// The word's offset in its text; an internal error naming the caller
	// when the word is not there.
	int WordOffset(const char* caller);

	Word* word;
	int charIndex;
};
