#pragma once

class DisplayDirector;

// One undoable change to a document. Actions are linked into lists (the
// history, or a composite's members) through their own next and previous
// links, and whoever holds the list owns them. The done flag says on which
// side of the change the action stands; actions that hold nodes outside the
// document decide by it whether those nodes are theirs to destroy.
class Action {
public:
	Action() = default;
	// Unlinks itself, so a destroyed action never leaves its neighbours
	// pointing at it.
	virtual ~Action();
	Action(const Action&) = delete;
	Action& operator=(const Action&) = delete;

	// Performs (or redoes) the change; overrides call this once it is made.
	virtual void Do(DisplayDirector* director);
	// Takes the change back; overrides call this once it is reversed.
	virtual void Undo(DisplayDirector* director);
	// Whether the given action, just done after this one, can be merged in.
	virtual bool CanIncorporateNext(Action* next);
	// Merges it: its effect is already in the document, and this action's
	// Undo must take that back too.
	virtual void IncorporateNext(Action* next);
	// Whether, after merging, this action no longer changes anything.
	virtual bool IsNulled();

	bool IsDone() const { return done; }

	// Unlinks this action, then links it right after other.
	void InsertAfter(Action* other);
	// Joins the neighbours to each other and clears both links.
	void Unlink();
	Action* NextAction() const { return next; }
	Action* PrevAction() const { return previous; }
	// Destroys every action after this one.
	void DeleteRest();
	// Destroys the whole list this action is in, this action last.
	void DeleteAll();

private:
	Action* next = nullptr;
	Action* previous = nullptr;
	bool done = false;
};
