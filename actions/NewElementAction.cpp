#include "NewElementAction.h"

#include "CaretPlacement.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

static Element* MakeElement(String tagName)
{
	// The name may borrow bytes that do not live as long as the action.
	tagName.detach();
	return Document::CreateElement(tagName);
}

NewElementAction::NewElementAction(String tagName, Node* parent, Node* before)
	: parent(parent), before(before), newElement(nullptr)
{
	// before may be a node that an earlier action of the same edit has
	// yet to put into parent.
	if (useAssertions && parent == nullptr)
		throw InternalException("NewElementAction: No parent for the new element.");
	newElement = MakeElement(tagName);
}

NewElementAction::~NewElementAction()
{
	if (!IsDone())
		delete newElement;
}

void NewElementAction::Do(DisplayDirector* director)
{
	// A second root would make the file unreadable.
	if (parent->NodeType() == NodeType::Document && static_cast<Document*>(parent)->DocumentElement())
		throw InternalException("NewElementAction::Do: A document has only one root element.");
	CaretPlacement::Clear(director);
	parent->InsertBefore(newElement, before);
	Action::Do(director);
	CaretPlacement::SelectWhole(director, newElement);
}

void NewElementAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	if (newElement->ParentNode() == parent)
		parent->RemoveChild(newElement);
	Action::Undo(director);
}
