#pragma once

#include "Action.h"

class DisplayNode;
class Element;
class PlaceholderTextDisplayNode;

// Remembers the caret in an empty element's placeholder: Do clears the
// selection, Undo puts the caret back into the element's placeholder.
class RestoreEmptyPlaceholderSelectionAction : public Action {
public:
	explicit RestoreEmptyPlaceholderSelectionAction(Element* element);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Element* GetElement() const { return element; }

	// The first placeholder among the node's descendants, depth first.
	static PlaceholderTextDisplayNode* FindPlaceholderIn(DisplayNode* node);

private:
	Element* element;
};
