/*
 * Runs edits and steps back and forth through them by moving current along one linked list. A new
 * edit is done first, then replaces whatever followed current, and is either kept as a new step or
 * merged into current. The placeholder at the head is never undone, so current is never null.
 */
#include "ActionHistory.h"

#include "Action.h"
#include "NullAction.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

ActionHistory::ActionHistory() : first(new NullAction), current(first), saved(first)
{
}

ActionHistory::~ActionHistory()
{
	first->DeleteAll();
}

bool ActionHistory::InRedoList(const Action* action) const
{
	for (Action* later = current->NextAction(); later; later = later->NextAction()) {
		if (later == action)
			return true;
	}
	return false;
}

void ActionHistory::DoAction(Action* action, DisplayDirector* director)
{
	if (useAssertions && action == nullptr)
		throw InternalException("ActionHistory::DoAction: No action.");
	try {
		action->Do(director);
	}
	catch (...) {
		delete action;
		throw;
	}

	// Dropping the redo list may drop the saved state with it; remember
	// that rather than keep a pointer to a destroyed action.
	if (saved && InRedoList(saved))
		saved = nullptr;
	current->DeleteRest();
	action->InsertAfter(current);

	// Merging into the saved action would change the document while current still equalled saved,
	// so IsDirty would miss the edit.
	if (current == saved || !current->CanIncorporateNext(action)) {
		current = action;
		return;
	}
	current->IncorporateNext(action);
	delete action;
	// Typing one letter and backspacing it leaves an action that changes nothing; it is removed
	// and current steps back to the one before.
	if (current != first && current->IsNulled()) {
		Action* nulled = current;
		current = nulled->PrevAction();
		delete nulled;
	}
}

bool ActionHistory::CanUndo() const
{
	return current != first;
}

bool ActionHistory::CanRedo() const
{
	return current->NextAction() != nullptr;
}

bool ActionHistory::Undo(DisplayDirector* director)
{
	if (!CanUndo())
		return false;
	// Current moves only after the action's Undo returns, so a throw keeps the position.
	current->Undo(director);
	current = current->PrevAction();
	return true;
}

bool ActionHistory::Redo(DisplayDirector* director)
{
	if (!CanRedo())
		return false;
	Action* next = current->NextAction();
	next->Do(director);
	current = next;
	return true;
}
