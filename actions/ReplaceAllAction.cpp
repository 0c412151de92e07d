/*
 * Runs members while they are being collected, and uses membersDone to keep the next Do from
 * running them twice.
 */
#include "ReplaceAllAction.h"

#include <memory>

[[maybe_unused]] static constexpr bool useAssertions = true;

void ReplaceAllAction::AddDone(Action* action, DisplayDirector* director)
{
	std::unique_ptr<Action> owned(action);
	try {
		owned->Do(director);
	}
	catch (...) {
		CompositeAction::Undo(director);
		membersDone = false;
		throw;
	}
	AddAction(owned.release());
	membersDone = true;
	count++;
}

void ReplaceAllAction::Do(DisplayDirector* director)
{
	if (membersDone) {
		// Cleared so that a redo goes through the members.
		membersDone = false;
		Action::Do(director);
		return;
	}
	CompositeAction::Do(director);
}
