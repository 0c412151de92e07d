#pragma once

#include "Action.h"

// Records the selection when done and brings it back when undone, around
// an optional inner action. It owns the inner action and the restore
// action the selection gave.
class RestoreSelectionAction : public Action {
public:
	explicit RestoreSelectionAction(Action* inner = nullptr);
	~RestoreSelectionAction() override;

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Action* GetInner() const { return inner; }

private:
	Action* inner;
	// What the selection present at the last Do gave; null when there was
	// none.
	Action* restore = nullptr;
};
