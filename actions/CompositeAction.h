#pragma once

#include "Action.h"

// A sequence of actions done and undone as one step. It owns its members,
// which are linked through their own next and previous links.
class CompositeAction : public Action {
public:
	~CompositeAction() override;

	// Takes ownership and appends the action as the last member.
	void AddAction(Action* action);

	// Does every member from the first to the last. When one fails, those
	// done before it are undone and the failure passes on.
	void Do(DisplayDirector* director) override;
	// Undoes every member from the last to the first.
	void Undo(DisplayDirector* director) override;
	// Merging is decided, and done, by the last member; a member left
	// changing nothing is dropped.
	bool CanIncorporateNext(Action* next) override;
	void IncorporateNext(Action* next) override;
	// True once no member is left.
	bool IsNulled() override;

	Action* FirstAction() const { return first; }
	Action* LastAction() const { return last; }

private:
	Action* first = nullptr;
	Action* last = nullptr;
};
