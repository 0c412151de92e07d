/*
 * Undo looks the element's display up again and builds a new EmptyPlaceholderSelection from it,
 * because the action keeps only the Element and no pointer into the display tree. Both lookups
 * come before SetSelection and the base Undo, so a failed one throws with the selection still as
 * it was.
 */
#include "RestoreEmptyPlaceholderSelectionAction.h"

#include "CaretPlacement.h"
#include "app/DisplayDirector.h"
#include "display/ElementDisplayNode.h"
#include "display/PlaceholderTextDisplayNode.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"
#include "selection/EmptyPlaceholderSelection.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

RestoreEmptyPlaceholderSelectionAction::RestoreEmptyPlaceholderSelectionAction(Element* element) : element(element)
{
}

void RestoreEmptyPlaceholderSelectionAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Action::Do(director);
}

void RestoreEmptyPlaceholderSelectionAction::Undo(DisplayDirector* director)
{
	auto* display = dynamic_cast<ElementDisplayNode*>(director->DisplayNodeFor(element, false));
	// A display node that belongs to another director counts as not found.
	if (!display || display->GetDisplayDirector() != director)
		throw InternalException("RestoreEmptyPlaceholderSelectionAction::Undo: Couldn't get ElementDisplayNode.");
	PlaceholderTextDisplayNode* placeholder = FindPlaceholderIn(display);
	if (!placeholder)
		throw InternalException(
			"RestoreEmptyPlaceholderSelectionAction::Undo: Couldn't get the PlaceholderTextDisplayNode.");
	director->SetSelection(new EmptyPlaceholderSelection(placeholder));
	Action::Undo(director);
}

PlaceholderTextDisplayNode* RestoreEmptyPlaceholderSelectionAction::FindPlaceholderIn(DisplayNode* node)
{
	// Each child is tested before its own subtree, and that subtree before the next sibling. The
	// node passed in is not tested itself.
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling()) {
		if (auto* placeholder = dynamic_cast<PlaceholderTextDisplayNode*>(child))
			return placeholder;
		if (PlaceholderTextDisplayNode* found = FindPlaceholderIn(child))
			return found;
	}
	return nullptr;
}
