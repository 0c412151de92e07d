#pragma once

#include "Action.h"

class Element;

// Records the inline element selected when done, clears the selection,
// and selects the element again when undone.
class RestoreInlineElementSelectionAction : public Action {
public:
	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

private:
	// Null until the first Do.
	Element* element = nullptr;
};
