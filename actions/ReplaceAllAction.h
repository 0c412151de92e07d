#pragma once

#include "CompositeAction.h"

// Every replacement of a replace-all as one undoable step. Each member is
// done as it is added, since the next one is built on the glyphs the one
// before left; the history's first Do then only records the step. Undo and
// redo take all members back and do them again, and nothing typed later
// merges into it.
class ReplaceAllAction : public CompositeAction {
public:
	// Does the action and takes it as the last member. When it fails, the
	// members done so far are undone and the failure passes on.
	void AddDone(Action* action, DisplayDirector* director);
	int Count() const { return count; }

	void Do(DisplayDirector* director) override;
	bool CanIncorporateNext(Action* next) override { return false; }

private:
	bool membersDone = false;
	int count = 0;
};
