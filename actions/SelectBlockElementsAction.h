#pragma once

#include "Action.h"

class Element;

// Selects a run of sibling block elements (one element: that block as a
// whole) at the end of an edit; undoing clears the selection. Elements
// that are not shown leave the selection as it is.
class SelectBlockElementsAction : public Action {
public:
	SelectBlockElementsAction(Element* first, Element* last);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

private:
	Element* first;
	Element* last;
};
