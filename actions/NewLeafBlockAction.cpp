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
	// A second root would make the file unreadable.
	if (parent->NodeType() == NodeType::Document)
		throw InternalException("NewLeafBlockAction::Do: A document has only one root element.");
	CaretPlacement::Clear(director);
	parent->InsertBefore(newElement, element->NextSibling());
	const char* failure = nullptr;
	if (newElement->FirstChild() != newText)
		failure = "NewLeafBlockAction::Do: New element's text disappeared!";
	else if (!CaretPlacement::AtOffset(director, newText, 0))
		failure = "NewLeafBlockAction::Do: Didn't get DisplayNode for the new text.";
	if (failure) {
		// Out again, and still ours: a failed step leaves the document as
		// it was.
		parent->RemoveChild(newElement);
		throw InternalException(failure);
	}
	Action::Do(director);
}

void NewLeafBlockAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	if (Node* parent = newElement->ParentNode())
		parent->RemoveChild(newElement);
	Action::Undo(director);
}
