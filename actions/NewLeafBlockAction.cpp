#include "NewLeafBlockAction.h"

#include "CaretPlacement.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

static Element* MakeElement(Element* element, String tagName)
{
	if (useAssertions && element == nullptr)
		throw InternalException("NewLeafBlockAction: No element to follow.");
	String tag = tagName.empty() ? element->TagName() : tagName;
	// The name may come from a stylesheet that is replaced while the
	// action is kept for redo.
	tag.detach();
	return Document::CreateElement(tag);
}

NewLeafBlockAction::NewLeafBlockAction(Element* element, String tagName)
	: element(element), newElement(MakeElement(element, tagName)), newText(Document::CreateTextNode(""))
{
	newElement->AppendChild(newText);
}

NewLeafBlockAction::~NewLeafBlockAction()
{
	if (!IsDone())
		delete newElement;
}

void NewLeafBlockAction::Do(DisplayDirector* director)
{
	Node* parent = element->ParentNode();
	if (useAssertions && parent == nullptr)
		throw InternalException("NewLeafBlockAction::Do: The element has no parent.");
	CaretPlacement::Clear(director);
	parent->InsertBefore(newElement, element->NextSibling());
	Action::Do(director);
	if (newElement->FirstChild() != newText)
		throw InternalException("NewLeafBlockAction::Do: New element's text disappeared!");
	if (!CaretPlacement::AtOffset(director, newText, 0))
		throw InternalException("NewLeafBlockAction::Do: Didn't get DisplayNode for the new text.");
}

void NewLeafBlockAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	if (Node* parent = newElement->ParentNode())
		parent->RemoveChild(newElement);
	Action::Undo(director);
}
