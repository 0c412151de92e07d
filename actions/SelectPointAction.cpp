/*
 * Places the caret from a stored text and offset on Do and clears it on Undo. When the caret can't
 * be placed, Do throws before the base Do is reached.
 */
#include "SelectPointAction.h"

#include "CaretPlacement.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

SelectPointAction::SelectPointAction(Text* text, unsigned long offset) : text(text), offset(offset)
{
}

void SelectPointAction::Do(DisplayDirector* director)
{
	if (!CaretPlacement::AtOffset(director, text, offset))
		throw InternalException("SelectPointAction::Do: couldn't get display node.");
	Action::Do(director);
}

void SelectPointAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Action::Undo(director);
}
