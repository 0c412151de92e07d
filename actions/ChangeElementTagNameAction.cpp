#include "ChangeElementTagNameAction.h"

#include "CaretPlacement.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

ChangeElementTagNameAction::ChangeElementTagNameAction(Element* element, String newTagName)
	: element(element), newElement(nullptr)
{
	if (useAssertions && !element)
		throw InternalException("ChangeElementTagNameAction: No element.");
	// The name may borrow bytes that do not live as long as the action.
	newTagName.detach();
	newElement = Document::CreateElement(newTagName);
}

ChangeElementTagNameAction::~ChangeElementTagNameAction()
{
	delete (IsDone() ? element : newElement);
}

void ChangeElementTagNameAction::MoveChildren(Element* from, Element* to)
{
	while (Node* child = from->FirstChild()) {
		from->RemoveChild(child);
		to->AppendChild(child);
	}
}

void ChangeElementTagNameAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Node* parent = element->ParentNode();
	if (!parent)
		throw InternalException("ChangeElementTagNameAction::Do: the element has no parent.");
	// The children move while the new element is outside the document, so
	// it is shown once, whole; a new root element makes the window build
	// its tree afresh, which must find them there.
	MoveChildren(element, newElement);
	parent->ReplaceChild(newElement, element);
	Action::Do(director);
	CaretPlacement::SelectWhole(director, newElement);
}

void ChangeElementTagNameAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Node* parent = newElement->ParentNode();
	if (!parent)
		throw InternalException("ChangeElementTagNameAction::Undo: the new element has no parent.");
	MoveChildren(newElement, element);
	parent->ReplaceChild(element, newElement);
	Action::Undo(director);
}
