/*
 * Runs a linked list of member actions as one step, forward to do and backward to undo. Merging
 * passes to the last member, because a later edit follows directly on that member's result.
 */
#include "CompositeAction.h"

#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

CompositeAction::~CompositeAction()
{
	if (first)
		first->DeleteAll();
}

void CompositeAction::AddAction(Action* action)
{
	if (useAssertions && (action == nullptr || action == this))
		throw InternalException("CompositeAction::AddAction: No action to add.");
	if (last)
		action->InsertAfter(last);
	else {
		// The first member has nothing to follow, so any link to an earlier list is cut here;
		// InsertAfter does that for the others.
		action->Unlink();
		first = action;
	}
	last = action;
}

void CompositeAction::Do(DisplayDirector* director)
{
	Action* action = first;
	// If the third member throws, the second and then the first are undone, but not the third
	// itself.
	try {
		for (; action; action = action->NextAction())
			action->Do(director);
	}
	catch (...) {
		// The members done so far are taken back, so that a failed step
		// leaves the document as it was.
		for (Action* done = action->PrevAction(); done; done = done->PrevAction())
			done->Undo(director);
		throw;
	}
	Action::Do(director);
}

void CompositeAction::Undo(DisplayDirector* director)
{
	for (Action* action = last; action; action = action->PrevAction())
		action->Undo(director);
	Action::Undo(director);
}

bool CompositeAction::CanIncorporateNext(Action* next)
{
	return last && last->CanIncorporateNext(next);
}

void CompositeAction::IncorporateNext(Action* next)
{
	if (useAssertions && !last)
		throw InternalException("CompositeAction::IncorporateNext: Nothing to merge into.");
	last->IncorporateNext(next);
	if (last->IsNulled()) {
		Action* nulled = last;
		// Read before the delete, while the link still exists. When no member is left, first is
		// cleared too, so IsNulled turns true and the history can drop the composite.
		last = nulled->PrevAction();
		if (!last)
			first = nullptr;
		delete nulled;
	}
}

bool CompositeAction::IsNulled()
{
	return first == nullptr;
}
