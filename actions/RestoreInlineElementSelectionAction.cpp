/*
 * Do takes the Element out of the current selection before clearing it, and Undo selects whatever
 * display GlyphsPlacement finds for that Element then. No display node is kept between the two
 * calls.
 */
#include "RestoreInlineElementSelectionAction.h"

#include "CaretPlacement.h"
#include "GlyphsPlacement.h"
#include "app/DisplayDirector.h"
#include "foundation/InternalException.h"
#include "selection/InlineElementSelection.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void RestoreInlineElementSelectionAction::Do(DisplayDirector* director)
{
	// An InlineElementSelection present now replaces the recorded element, on a redo too. With
	// another kind of selection or none, the recorded element stays, and without one Do throws.
	if (auto* selected = dynamic_cast<InlineElementSelection*>(director->GetSelection()))
		element = selected->GetElement();
	// A redo keeps the element of the first Do, whatever is selected now.
	else if (!element)
		throw InternalException("RestoreInlineElementSelectionAction::Do: no InlineElementSelection.");
	CaretPlacement::Clear(director);
	Action::Do(director);
}

void RestoreInlineElementSelectionAction::Undo(DisplayDirector* director)
{
	if (element) {
		ElementDisplayNode* display = GlyphsPlacement::ElementDisplay(director, element);
		if (!display)
			throw InternalException("RestoreInlineElementAction::Undo: no DislayNode.");
		director->SetSelection(new InlineElementSelection(display));
	}
	Action::Undo(director);
}
