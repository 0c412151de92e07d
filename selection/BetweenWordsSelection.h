#pragma once

#include "PointSelection.h"

class Space;

// A caret on the space between two words, standing for a new word to be
// typed there: what is typed gets a space of its own.
class BetweenWordsSelection : public PointSelection {
public:
	BetweenWordsSelection(TextDisplayNode* textNode, Space* space);

	void AcceptKey(string_slice key, DisplayDirector* director) override;
	Selection* ExtendTo(BPoint point) override { return this; }
	Action* GetRestoreAction() override;
	bool CanPaste() override { return true; }
	void Paste(String text, DisplayDirector* director) override;
	// Like text, pasted elements get a space of their own before them.
	void PasteXML(const PastedXML& xml, DisplayDirector* director) override;
	BPoint Point() override;
	void InsertTag(String tagName, DisplayDirector* director) override;
	unsigned long CaretOffset() override;

	void SelectForward(DisplayDirector* director);
	void SelectBackward(DisplayDirector* director);

	Space* GetSpace() const { return space; }

private:
	Space* space;
};
