/*
 * Do looks up the display nodes of both elements and chooses the kind of selection from them; Undo
 * clears the selection, whatever it is by then. The display nodes are looked up in each Do, so a
 * redo works on the current display.
 */
#include "SelectBlockElementsAction.h"

#include "CaretPlacement.h"
#include "app/DisplayDirector.h"
#include "display/ElementDisplayNode.h"
#include "dom/Element.h"
#include "selection/BlockElementSelection.h"
#include "selection/BlocksSelection.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

SelectBlockElementsAction::SelectBlockElementsAction(Element* first, Element* last) : first(first), last(last)
{
}

static ElementDisplayNode* ShownElement(DisplayDirector* director, Element* element)
{
	// Gives null when the element has no ElementDisplayNode or when that node belongs to another
	// director.
	auto* display = dynamic_cast<ElementDisplayNode*>(director->DisplayNodeFor(element, false));
	return display && display->GetDisplayDirector() == director ? display : nullptr;
}

void SelectBlockElementsAction::Do(DisplayDirector* director)
{
	ElementDisplayNode* firstNode = ShownElement(director, first);
	ElementDisplayNode* lastNode = ShownElement(director, last);
	// Both ends must be shown: with only one of them found, the selection stays and the action
	// still counts as done.
	if (firstNode && lastNode) {
		if (firstNode == lastNode)
			director->SetSelection(new BlockElementSelection(firstNode));
		else
			director->SetSelection(new BlocksSelection(firstNode, lastNode));
	}
	Action::Do(director);
}

void SelectBlockElementsAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Action::Undo(director);
}
