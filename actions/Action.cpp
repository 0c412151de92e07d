/*
 * Supplies the default behaviour of an undoable step and the doubly linked list it lives in. Do
 * and Undo just set the done flag, merging is refused unless overridden, and the deleting methods
 * rely on the destructor to unlink.
 */
#include "Action.h"

#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Action::~Action()
{
	Unlink();
}

void Action::Do(DisplayDirector* director)
{
	done = true;
}

void Action::Undo(DisplayDirector* director)
{
	done = false;
}

bool Action::CanIncorporateNext(Action* next)
{
	return false;
}

void Action::IncorporateNext(Action* next)
{
}

bool Action::IsNulled()
{
	return false;
}

void Action::InsertAfter(Action* other)
{
	if (useAssertions && (other == nullptr || other == this))
		throw InternalException("Action::InsertAfter: No other action to follow.");
	// Must come before other->next is read: if this action already followed other, that pointer
	// would be this action, and it would end up linked to itself.
	Unlink();
	next = other->next;
	if (next)
		next->previous = this;
	other->next = this;
	previous = other;
}

void Action::Unlink()
{
	if (previous)
		previous->next = next;
	if (next)
		next->previous = previous;
	next = nullptr;
	previous = nullptr;
}

void Action::DeleteRest()
{
	// Each destructor unlinks its action, which moves the next one up.
	while (next)
		delete next;
}

void Action::DeleteAll()
{
	DeleteRest();
	while (previous)
		delete previous;
	delete this;
}
