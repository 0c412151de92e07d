#pragma once

#include "Action.h"

#include <vector>

class Element;
class Node;

// Cuts an element, and every element between it and splitNode, right after
// splitNode: what follows the cut goes into shallow copies of those
// elements, each placed right after the element it copies, so the copies
// nest like the originals. The copies are made once and kept across undo
// and redo; the action owns them while not done. Done, the caret starts
// the second half.
class SplitElementAction : public Action {
public:
	SplitElementAction(Element* element, Node* splitNode);
	~SplitElementAction() override;

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Element* GetElement() const { return element; }
	// The copy of the outermost element: the second half; null until done.
	Element* GetNewElement() const { return newElements.empty() ? nullptr : newElements.back(); }

private:
	Element* element;
	Node* splitNode;
	// Innermost first.
	std::vector<Element*> newElements;
	bool elementsMade = false;
};
