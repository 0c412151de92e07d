#pragma once

#include "Action.h"
#include "foundation/qstring.h"
#include "foundation/string_slice.h"

class Text;

// Inserts typed characters and leaves the caret after them. A run of
// typing is one action: the characters typed right after it, and the
// backspaces that eat back into it, are merged in.
class AddCharsAction : public Action {
public:
	AddCharsAction(string_slice chars, Text* text, int atChar);

	void Do(DisplayDirector* director) override;
	void Undo(DisplayDirector* director) override;
	bool CanIncorporateNext(Action* next) override;
	void IncorporateNext(Action* next) override;
	// True once backspacing has eaten every character typed.
	bool IsNulled() override;

	Text* GetText() const { return text; }
	int AtChar() const { return atChar; }
	// Bytes held.
	int Length() const { return chars.length(); }
	string_slice Chars() const { return chars; }

private:
	qstring chars;
	Text* text;
	int atChar;
};
