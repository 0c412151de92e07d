#pragma once

#include "Action.h"

class Text;

// Records the glyph range selected when done, as texts and byte offsets,
// clears it, and selects the same range again when undone.
class RestoreGlyphsSelectionAction : public Action {
public:
	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

private:
	// Null until the first Do.
	Text* firstText = nullptr;
	unsigned long firstOffset = 0;
	Text* lastText = nullptr;
	unsigned long lastOffset = 0;
};
