#include "RestoreSelectionAction.h"

#include "CaretPlacement.h"
#include "app/DisplayDirector.h"
#include "selection/Selection.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

RestoreSelectionAction::RestoreSelectionAction(Action* inner) : inner(inner)
{
}

RestoreSelectionAction::~RestoreSelectionAction()
{
	delete inner;
	delete restore;
}

void RestoreSelectionAction::Do(DisplayDirector* director)
{
	// A redo records the selection present now, not the one of the first Do.
	delete restore;
	restore = nullptr;
	if (Selection* selection = director->GetSelection())
		restore = selection->GetRestoreAction();
	if (restore)
		restore->Do(director);
	else
		CaretPlacement::Clear(director);
	if (inner)
		inner->Do(director);
	Action::Do(director);
}

void RestoreSelectionAction::Undo(DisplayDirector* director)
{
	// The selection now stands on what the inner action made, which its
	// undoing changes.
	CaretPlacement::Clear(director);
	if (inner)
		inner->Undo(director);
	if (restore)
		restore->Undo(director);
	else
		CaretPlacement::Clear(director);
	Action::Undo(director);
}
