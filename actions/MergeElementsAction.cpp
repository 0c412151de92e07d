#include "MergeElementsAction.h"

#include "CaretPlacement.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

static bool IsText(Node* node)
{
	return node->NodeType() == NodeType::Text || node->NodeType() == NodeType::CDATASection;
}

static bool IsShownText(Node* node)
{
	return IsText(node) && !static_cast<Text*>(node)->IsIgnorableWhitespace();
}

// An element with text of its own, such as a paragraph, as against one
// that only holds elements, such as a list between its items.
static bool HoldsText(Element* element)
{
	for (Node* child = element->FirstChild(); child; child = child->NextSibling()) {
		if (IsShownText(child))
			return true;
	}
	return false;
}

static Element* PreviousElement(Node* node, const StructureRules& rules)
{
	for (Node* sibling = node->PreviousSibling(); sibling; sibling = sibling->PreviousSibling()) {
		if (sibling->NodeType() == NodeType::Element && !rules.IsHidden(sibling))
			return static_cast<Element*>(sibling);
	}
	return nullptr;
}

MergeElementsAction::MergeElementsAction(Node* node, StructureRules rules)
{
	Element* found = nullptr;
	for (toMerge = node; toMerge; toMerge = toMerge->ParentNode()) {
		// The one element of its kind stays, and what it holds stays in it.
		if (rules.OccursOnce(toMerge))
			return;
		found = PreviousElement(toMerge, rules);
		if (found)
			break;
	}
	// Only an element gives up its children; anything else would simply
	// be lost.
	if (!found || toMerge->NodeType() != NodeType::Element)
		return;

	// The merged content goes into the deepest last element of the block
	// before, not after its text. Trailing whitespace and comments are
	// looked past only in an element that holds no text of its own, where
	// they are not shown.
	Node* child = found->LastChild();
	while (child) {
		if (rules.IsHidden(child))
			child = child->PreviousSibling();
		else if (child->NodeType() == NodeType::Element) {
			found = static_cast<Element*>(child);
			child = found->LastChild();
		}
		else if (IsShownText(child) || HoldsText(found))
			break;
		else
			child = child->PreviousSibling();
	}
	target = found;
	oldParent = toMerge->ParentNode();
	oldNextSibling = toMerge->NextSibling();
}

MergeElementsAction::~MergeElementsAction()
{
	if (IsValid() && IsDone())
		delete toMerge;
}

void MergeElementsAction::Do(DisplayDirector* director)
{
	if (!IsValid())
		return;
	oldParent = toMerge->ParentNode();
	oldNextSibling = toMerge->NextSibling();
	if (useAssertions && !oldParent)
		throw InternalException("MergeElementsAction::Do: The node to merge is not in the document.");
	CaretPlacement::Clear(director);
	firstMoved = toMerge->FirstChild();
	while (Node* moved = toMerge->FirstChild()) {
		toMerge->RemoveChild(moved);
		target->AppendChild(moved);
	}
	oldParent->RemoveChild(toMerge);
	Action::Do(director);
}

void MergeElementsAction::Undo(DisplayDirector* director)
{
	if (!IsValid())
		return;
	if (useAssertions && firstMoved && firstMoved->ParentNode() != target)
		throw InternalException("MergeElementsAction::Undo: The merged nodes left their new parent.");
	CaretPlacement::Clear(director);
	if (firstMoved) {
		Node* moved = firstMoved;
		while (moved) {
			Node* next = moved->NextSibling();
			target->RemoveChild(moved);
			toMerge->AppendChild(moved);
			moved = next;
		}
	}
	oldParent->InsertBefore(toMerge, oldNextSibling);
	Action::Undo(director);
}
