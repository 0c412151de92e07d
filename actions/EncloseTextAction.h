#pragma once

#include "Action.h"
#include "foundation/String.h"

class Element;
class Node;
class Text;

// Wraps a text in a new element with the given tag, where the text stood,
// and selects the element. The element is made once and used again by
// every redo, since the actions done after this one hold it; an undo
// empties it and the action owns it while undone.
class EncloseTextAction : public Action {
public:
	EncloseTextAction(Text* text, String tagName);
	~EncloseTextAction() override;

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	// Null before the first Do.
	Element* GetElement() const { return element; }

private:
	Text* text;
	String tagName;
	// Ours while undone: out of the document and empty.
	Element* element = nullptr;
};
