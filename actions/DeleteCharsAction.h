#pragma once

#include "Action.h"
#include "foundation/String.h"

class Text;

// Deletes a run of bytes, keeping a copy for undo. The selection is
// dropped, since it may stand on glyphs the change rebuilds; the actions
// around it set the next one.
class DeleteCharsAction : public Action {
public:
	DeleteCharsAction(Text* text, unsigned long offset, unsigned long length);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;

	Text* GetText() const { return text; }
	unsigned long Offset() const { return offset; }
	unsigned long Length() const { return length; }

private:
	Text* text;
	unsigned long offset;
	unsigned long length;
	// Its own copy, taken by each Do.
	String deleted;
};
