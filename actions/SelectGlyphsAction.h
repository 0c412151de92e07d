#pragma once

#include "Action.h"

class Text;

// Selects the glyphs from the one at a byte offset of the first text to
// the one at a byte offset of the last at the end of an edit; undoing
// clears the selection.
class SelectGlyphsAction : public Action {
public:
	SelectGlyphsAction(Text* firstText, unsigned long firstOffset, Text* lastText, unsigned long lastOffset);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

private:
	Text* firstText;
	unsigned long firstOffset;
	Text* lastText;
	unsigned long lastOffset;
};
