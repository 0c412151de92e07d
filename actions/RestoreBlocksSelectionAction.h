#pragma once

#include "Action.h"

class Element;

// Remembers a run of selected sibling blocks: Do clears the selection,
// Undo selects the run again.
class RestoreBlocksSelectionAction : public Action {
public:
	RestoreBlocksSelectionAction(Element* first, Element* last);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Element* GetFirst() const { return first; }
	Element* GetLast() const { return last; }

private:
	Element* first;
	Element* last;
};
