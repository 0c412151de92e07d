#pragma once

class Action;
class DisplayDirector;

// The undo history of one document: a list of actions headed by a
// NullAction, the current action (the last one done and not undone) and the
// action that was current when the document was last saved. The actions
// after the current one are the redo list. The history owns every action
// in it; the director is only handed on to the actions.
class ActionHistory {
public:
	ActionHistory();
	~ActionHistory();
	ActionHistory(const ActionHistory&) = delete;
	ActionHistory& operator=(const ActionHistory&) = delete;

	// Takes ownership of the action, does it, drops the redo list and keeps
	// the action, merged into the current one where that one allows it.
	// Nothing is merged into the action the document was saved at, and a
	// merge that cancels the current action out removes it. When Do throws,
	// the action is destroyed and the history stays as it was.
	void DoAction(Action* action, DisplayDirector* director);
	// Each returns whether there was a step to take.
	bool Undo(DisplayDirector* director);
	bool Redo(DisplayDirector* director);

	bool CanUndo() const;
	bool CanRedo() const;
	// The document differs from what was last saved.
	bool IsDirty() const { return current != saved; }
	// The document was just saved as it stands now.
	void MarkSaved() { saved = current; }
	// The document differs from its file however far it is undone (it was
	// recovered from a copy).
	void MarkUnsaved() { saved = nullptr; }

	Action* FirstAction() const { return first; }
	Action* CurrentAction() const { return current; }

private:
	bool InRedoList(const Action* action) const;

	Action* first;
	Action* current;
	// Null once the state that was saved has been dropped from the history:
	// no undo or redo can return to it.
	Action* saved;
};
