#pragma once

#include "foundation/String.h"
#include "style/StructureRules.h"

class CompositeAction;
class DisplayDirector;
class Element;
class Node;
class Text;
class TextDisplayNode;

// The edit that Return makes at a caret outside preformatted text: the
// paragraph cut in two at the caret, or a new block after it at its end
// (of the kind the stylesheet names to follow it, or of its own kind).
// - Loose text in an element that holds blocks (text right in a page's
//   body) first goes into a block of the kind the element's stylesheet
//   entry names, and that block is cut, never the element.
// - An element of which a document holds one (a page's title) is never
//   doubled: what follows the caret goes, with the caret, into the first
//   block of the next part of the document that takes text (the body's
//   first paragraph, made when there is none to fill).
class ParagraphBreak {
public:
	// The edit for a caret at the byte offset of the text; null where
	// Return can do nothing.
	static CompositeAction* Make(TextDisplayNode* textNode, unsigned long offset, Element* leaf,
	                             DisplayDirector* director);

private:
	ParagraphBreak(TextDisplayNode* textNode, unsigned long offset, Element* leaf, DisplayDirector* director);

	bool AddSteps(CompositeAction* composite);
	// Into the next part that takes text, for an element that occurs once.
	bool AddMoveOn(CompositeAction* composite, Node* splitAt);
	// The run of inline siblings around the caret in the leaf, without the
	// whitespace, comments and hidden elements at its ends.
	bool LooseRun(Node** first, Node** last);
	bool IsShownBlock(Node* node);
	bool IsInlineContent(Node* node);
	// Parents and siblings as they are once the loose run is wrapped.
	Node* ParentOf(Node* node);
	bool IsLastIn(Node* node);
	// Whether the cut or the new block would make a second element of a
	// kind that occurs once.
	bool DoublesOnce(Node* splitAt, string_slice newTag);
	Element* NextContainer();
	Element* EmptyFirstBlock(Element* container, string_slice tag);

	TextDisplayNode* textNode;
	Text* text;
	unsigned long offset;
	Element* leaf;
	DisplayDirector* director;
	StructureRules rules;
	// Set once loose text is wrapped: the element it stood in, the new
	// block and the last node of the run.
	Element* container = nullptr;
	Element* wrapped = nullptr;
	Node* runLast = nullptr;
};
