#include "SplitElementAction.h"

#include "CaretPlacement.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

static const char* const notElement = "SplitElementAction::Do: Attempt to split non-element";

SplitElementAction::SplitElementAction(Element* element, Node* splitNode) : element(element), splitNode(splitNode)
{
	if (useAssertions && (element == nullptr || splitNode == nullptr))
		throw InternalException("SplitElementAction: Nothing to split.");
}

SplitElementAction::~SplitElementAction()
{
	// Undone, every copy stands alone and empty.
	if (!IsDone()) {
		for (Element* copy : newElements)
			delete copy;
	}
}

void SplitElementAction::Do(DisplayDirector* director)
{
	// Check the whole path first, so that a bad split changes nothing.
	Node* p = splitNode->ParentNode();
	if (!p || p->NodeType() != NodeType::Element)
		throw InternalException(notElement);
	for (Node* level = p; level != element; level = level->ParentNode()) {
		if (!level || level->NodeType() != NodeType::Element)
			throw InternalException("SplitElementAction::Do: The node to split after is not inside the element.");
	}
	if (!element->ParentNode())
		throw InternalException("SplitElementAction::Do: The element has no parent.");
	// A second root would make the file unreadable.
	if (element->ParentNode()->NodeType() == NodeType::Document)
		throw InternalException("SplitElementAction::Do: A document has only one root element.");

	CaretPlacement::Clear(director);
	Node* child = splitNode;
	for (size_t level = 0;; level++) {
		if (!elementsMade)
			newElements.push_back(static_cast<Element*>(p->CloneNode(false)));
		Element* copy = newElements.at(level);
		p->ParentNode()->InsertBefore(copy, p->NextSibling());
		// The copy of the level below moves with the rest, so the copies
		// nest as the originals do.
		while (Node* sibling = child->NextSibling()) {
			p->RemoveChild(sibling);
			copy->AppendChild(sibling);
		}
		if (p == element)
			break;
		child = p;
		p = p->ParentNode();
	}
	elementsMade = true;
	Action::Do(director);
	// Typing goes on at the start of the second half.
	CaretPlacement::AtStartOf(director, newElements.back());
}

void SplitElementAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Node* e = element;
	for (size_t level = newElements.size(); level-- > 0;) {
		Element* copy = newElements[level];
		if (useAssertions && e->NextSibling() != copy)
			throw InternalException("SplitElementAction::Undo: The second half is not where the split left it.");
		Node* inward = e->LastChild();
		while (Node* moved = copy->FirstChild()) {
			copy->RemoveChild(moved);
			e->AppendChild(moved);
		}
		e->ParentNode()->RemoveChild(copy);
		if (inward == splitNode)
			break;
		e = inward;
	}
	Action::Undo(director);
}
