#pragma once

#include "Action.h"
#include "foundation/String.h"

class Element;
class Node;

// Inserts a new empty element before a child of parent (null: at the end)
// and selects it. Owned by the action while not done; never merged.
class NewElementAction : public Action {
public:
	NewElementAction(String tagName, Node* parent, Node* before);
	~NewElementAction() override;

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;
	bool CanIncorporateNext(Action* next) override { return false; }

	Element* GetNewElement() const { return newElement; }

private:
	Node* parent;
	Node* before;
	Element* newElement;
};
