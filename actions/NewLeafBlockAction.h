#pragma once

#include "Action.h"
#include "foundation/String.h"

class Element;
class Text;

// Puts a new block right after an element: a new element holding one empty
// text, with the caret in it. An empty tag name copies the element's tag.
// The new element is owned by the action while not done.
class NewLeafBlockAction : public Action {
public:
	NewLeafBlockAction(Element* element, String tagName);
	~NewLeafBlockAction() override;

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Element* GetNewElement() const { return newElement; }
	Text* GetNewText() const { return newText; }

private:
	Element* element;
	Element* newElement;
	Text* newText;
};
