/*
 * Wraps a text in a new element placed where the text stood, and unwraps it on undo. The element
 * is made by the first Do and reused by later ones; while the action is not done, it owns the
 * element.
 */
#include "EncloseTextAction.h"

#include "CaretPlacement.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

EncloseTextAction::EncloseTextAction(Text* text, String tagName) : text(text), tagName(tagName)
{
	if (useAssertions && !text)
		throw InternalException("EncloseTextAction: No text.");
	// The name may borrow bytes that do not live as long as the action.
	this->tagName.detach();
}

EncloseTextAction::~EncloseTextAction()
{
	// The element is still null if Do never ran, which delete accepts.
	if (!IsDone())
		delete element;
}

void EncloseTextAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Node* parent = text->ParentNode();
	if (!parent)
		throw InternalException("EncloseTextAction::Do: the text has no parent.");
	// Read before the text is removed, since it marks the place where the element goes; null means
	// the end of the parent.
	Node* next = text->NextSibling();
	// The same element on every redo: later steps of the history hold it.
	if (!element)
		element = Document::CreateElement(tagName);
	parent->RemoveChild(text);
	element->AppendChild(text);
	parent->InsertBefore(element, next);
	Action::Do(director);
	CaretPlacement::SelectWhole(director, element);
}

void EncloseTextAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Node* parent = text->ParentNode();
	if (!parent || parent->NodeType() != NodeType::Element)
		throw InternalException("EncloseTextAction::Undo: the text lost its parent element!");
	Node* grandparent = parent->ParentNode();
	if (!grandparent)
		throw InternalException("EncloseTextAction::Undo: the text lost its parent element!");
	// The element's own next sibling marks the place this time, and it too must be read before the
	// removal.
	Node* next = parent->NextSibling();
	grandparent->RemoveChild(parent);
	// The text leaves the element before it goes back, so a redo can fill the same element again.
	parent->RemoveChild(text);
	grandparent->InsertBefore(text, next);
	Action::Undo(director);
}
