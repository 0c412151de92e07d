/*
 * The caret is kept as a text and an offset given at construction, so Do can clear the selection
 * without reading it. Undo throws when CaretPlacement can't place the caret, and the base Undo is
 * then not reached.
 */
#include "RestorePointSelectionAction.h"

#include "CaretPlacement.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

RestorePointSelectionAction::RestorePointSelectionAction(Text* text, unsigned long offset) : text(text), offset(offset)
{
}

void RestorePointSelectionAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Action::Do(director);
}

void RestorePointSelectionAction::Undo(DisplayDirector* director)
{
	if (!CaretPlacement::AtOffset(director, text, offset))
		throw InternalException("RestorePointSelectionAction::Undo: couldn't get display node.");
	Action::Undo(director);
}
