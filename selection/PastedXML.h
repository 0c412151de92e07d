#pragma once

#include "foundation/String.h"

#include <memory>

class CompositeAction;
class DisplayDirector;
class DocumentFragment;
class Element;
class Node;
class Text;
class Validator;

// XML from the clipboard, read once for a paste. Its nodes get text of
// their own (the clipboard's bytes do not outlive the paste). Where the
// validator refuses an element, its children stand in for it, down to the
// text; where the text itself has no place, only characters are pasted.
class PastedXML {
public:
	// plainText is what the clipboard offers beside the XML (may be empty).
	PastedXML(String xml, String plainText);
	~PastedXML();

	// The characters to paste where the nodes cannot go: their text, or,
	// when the XML could not be read, the plain text offered beside it, else
	// the XML's own characters (nothing of the clipboard is lost).
	String Text() const { return text; }

	// Adds the steps that put the fitted nodes at a byte offset of a text
	// (the text split there) and leave the caret after them; false, and
	// nothing added, when they do not fit there.
	bool AddAtOffset(CompositeAction* composite, DisplayDirector* director, ::Text* at, unsigned long offset) const;
	// The same into an element before a child of it (null: at its end), or,
	// replacing, in place of all it holds.
	bool AddInto(CompositeAction* composite, DisplayDirector* director, Element* parent, Node* before,
	             bool replacing) const;
	// The same, fitted to another element (one of the kind the new element
	// will be) and put into a new element that is not in the document yet.
	bool AddIntoNew(CompositeAction* composite, DisplayDirector* director, Element* model, Element* newElement) const;

	// Performs a paste that undo takes back in one step (the selection
	// first recorded): at a caret in a text, a space put before the nodes
	// when asked; into an element. False, and nothing done, when the nodes
	// do not fit there: then only the text can go in.
	bool PasteAtCaret(DisplayDirector* director, ::Text* at, unsigned long offset, bool spaceBefore) const;
	bool PasteInto(DisplayDirector* director, Element* parent, Node* before, bool replacing) const;

private:
	// The nodes fitted to a place in parent: before a child of it (null:
	// at its end), or, replacing, as all it holds. Null when the XML could
	// not be read, holds no element that fits, or its text has no place.
	std::unique_ptr<DocumentFragment> FitInto(Validator* validator, Element* parent, Node* before,
	                                          bool replacing) const;

	// Null when the XML could not be read whole.
	std::unique_ptr<DocumentFragment> nodes;
	String text;
};
