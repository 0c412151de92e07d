#pragma once

#include "Action.h"
#include "foundation/String.h"

class Element;
class Node;
class Text;

// Wraps a text in a new element with the given tag, where the text stood,
// and selects the element. Each Do makes a fresh element; the one an undo
// emptied is kept until the next Do or the action's end.
class EncloseTextAction : public Action {
public:
	EncloseTextAction(Text* text, String tagName);
	~EncloseTextAction() override;

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	// The element of the last Do; null before the first.
	Element* GetElement() const { return element; }

private:
	Text* text;
	String tagName;
	// Ours while undone: out of the document and empty.
	Element* element = nullptr;
};
