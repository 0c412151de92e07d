#pragma once

#include "Action.h"
#include "foundation/qstring.h"
#include "foundation/string_slice.h"

class Text;

// Deletes characters, backward or forward, and leaves the caret where they
// were. A count of 1 is one whole UTF-8 character. Repeated backspaces
// and repeated forward deletes merge into one action.
class BackCharsAction : public Action {
public:
	// Reads what it will delete now, while the text still holds it.
	BackCharsAction(Text* text, int whichChar, int numChars);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;
	bool CanIncorporateNext(Action* next) override;
	void IncorporateNext(Action* next) override;

	Text* GetText() const { return text; }
	int WhichChar() const { return whichChar; }
	// Bytes held.
	int NumChars() const { return deleted.length(); }
	string_slice DeletedChars() const { return deleted; }

private:
	Text* text;
	int whichChar;
	qstring deleted;
};
