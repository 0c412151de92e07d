#pragma once

#include "Action.h"
#include "foundation/String.h"

class Text;

// Moves a run of characters to another place in text (the same text or
// another one), optionally replacing a run there and adding a space on
// either side of the moved run. The selection is dropped before the
// change; select asks for the moved run to be selected afterwards (and
// back in its old place when undone).
class MoveCharsAction : public Action {
public:
	MoveCharsAction(Text* source, unsigned long sourceOffset, unsigned long length, Text* dest,
	                unsigned long destOffset, unsigned long replaceLength, bool spaceBefore, bool spaceAfter,
	                bool select);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

private:
	// Selects the run's glyphs that are not whitespace; an internal error
	// when the text is not shown.
	static void SelectRun(DisplayDirector* director, Text* text, unsigned long start, unsigned long length,
	                      const char* noDisplay);
	// Corrects a source position for an edit of dest made at `at`, when
	// both are the same text.
	void Shift(unsigned long& position, unsigned long at, long change) const;

	Text* source;
	unsigned long sourceOffset;
	unsigned long length;
	Text* dest;
	unsigned long destOffset;
	unsigned long replaceLength;
	bool spaceBefore;
	bool spaceAfter;
	bool select;
	// The destination text that the run replaces, read at construction.
	String replaced;
	// The run, as the last Do read it.
	String run;
	// Where each step of the last Do made its change; undoing takes them
	// back in reverse order at the same places.
	unsigned long spaceBeforeAt = 0;
	unsigned long runAt = 0;
	unsigned long spaceAfterAt = 0;
	unsigned long removedAt = 0;
};
