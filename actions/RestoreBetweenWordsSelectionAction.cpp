/*
 * Keeps the caret as a text and offset, which Undo resolves afresh, so the edits made since must
 * be taken back first.
 */
#include "RestoreBetweenWordsSelectionAction.h"

#include "CaretPlacement.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

RestoreBetweenWordsSelectionAction::RestoreBetweenWordsSelectionAction(Text* text, unsigned long offset)
	: text(text), offset(offset)
{
}

void RestoreBetweenWordsSelectionAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Action::Do(director);
}

void RestoreBetweenWordsSelectionAction::Undo(DisplayDirector* director)
{
	// The throw comes before Action::Undo, so a failed restore does not reach the base step.
	if (!CaretPlacement::OnSpace(director, text, offset))
		throw InternalException("RestoreBetweenWordsSelectionAction::Undo: No space to put the caret on.");
	Action::Undo(director);
}
