/*
 * Keeps the element rather than its display, and finds the display again when Undo runs. The
 * element must then be shown in this director's tree, or Undo throws.
 */
#include "RestoreBlockElementSelectionAction.h"

#include "CaretPlacement.h"
#include "app/DisplayDirector.h"
#include "display/ElementDisplayNode.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"
#include "selection/BlockElementSelection.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

RestoreBlockElementSelectionAction::RestoreBlockElementSelectionAction(Element* element) : element(element)
{
}

void RestoreBlockElementSelectionAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Action::Do(director);
}

void RestoreBlockElementSelectionAction::Undo(DisplayDirector* director)
{
	auto* display = dynamic_cast<ElementDisplayNode*>(director->DisplayNodeFor(element, false));
	// Tested before SetSelection, so a failure leaves the current selection alone. A display that
	// is no ElementDisplayNode fails here too, since the cast yields null.
	if (!display || display->GetDisplayDirector() != director)
		throw InternalException("RestoreBlockElementSelectionAction::Undo: no display node for the element.");
	director->SetSelection(new BlockElementSelection(display));
	Action::Undo(director);
}
