#pragma once

#include "Action.h"

class Element;

// Remembers a block element selected as a whole: Do clears the selection,
// Undo selects the element again.
class RestoreBlockElementSelectionAction : public Action {
public:
	explicit RestoreBlockElementSelectionAction(Element* element);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Element* GetElement() const { return element; }

private:
	Element* element;
};
