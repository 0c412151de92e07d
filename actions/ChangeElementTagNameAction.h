#pragma once

#include "Action.h"
#include "foundation/String.h"

class Element;

// Renames an element by putting a new element with the new tag in its
// place and moving all its children there; the attributes stay behind with
// the old element, which undo brings back. Whichever of the two is out of
// the document is owned by the action.
class ChangeElementTagNameAction : public Action {
public:
	ChangeElementTagNameAction(Element* element, String newTagName);
	~ChangeElementTagNameAction() override;

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Element* GetElement() const { return element; }
	Element* GetNewElement() const { return newElement; }

private:
	static void MoveChildren(Element* from, Element* to);

	Element* element;
	Element* newElement;
};
