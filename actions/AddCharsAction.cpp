/*
 * Inserts typed characters at a byte offset and takes them out again by their length. Later typing
 * or backspacing at the end of the run is merged by changing only the stored characters, since the
 * text itself was already edited when that later action was done. Undo and redo then work on the
 * merged run.
 */
#include "AddCharsAction.h"

#include "BackCharsAction.h"
#include "CaretPlacement.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

AddCharsAction::AddCharsAction(string_slice chars, Text* text, int atChar) : chars(chars), text(text), atChar(atChar)
{
	if (useAssertions && (text == nullptr || atChar < 0))
		throw InternalException("AddCharsAction: No place to add the characters.");
}

void AddCharsAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	// The text gets storage of its own: ours changes with every merge.
	String added(chars);
	added.detach();
	text->InsertData(atChar, added);
	CaretPlacement::AtOffset(director, text, atChar + chars.length());
	Action::Do(director);
}

void AddCharsAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	text->DeleteData(atChar, chars.length());
	CaretPlacement::AtOffset(director, text, atChar);
	Action::Undo(director);
}

bool AddCharsAction::CanIncorporateNext(Action* next)
{
	// Offsets are bytes: with "abc" typed at 5, end is 8. More typing must start at 8, and a
	// one-byte backspace at 7 qualifies because 7 + 1 is 8.
	int end = atChar + chars.length();
	if (AddCharsAction* typed = dynamic_cast<AddCharsAction*>(next))
		return typed->text == text && typed->atChar == end;
	if (BackCharsAction* deleted = dynamic_cast<BackCharsAction*>(next)) {
		// Backspacing over what was just typed, and no further.
		return deleted->GetText() == text && deleted->WhichChar() + deleted->NumChars() == end &&
		       deleted->NumChars() <= chars.length();
	}
	return false;
}

void AddCharsAction::IncorporateNext(Action* next)
{
	if (AddCharsAction* typed = dynamic_cast<AddCharsAction*>(next)) {
		chars += typed->chars;
		return;
	}
	if (BackCharsAction* deleted = dynamic_cast<BackCharsAction*>(next)) {
		qstring kept;
		// Cuts the deleted bytes off the tail: 3 held less 1 deleted keeps the first 2. Deleting
		// all of them leaves an empty run, which IsNulled reports.
		kept.append(chars.data(), chars.length() - deleted->NumChars());
		chars = kept;
		return;
	}
	if (useAssertions)
		throw InternalException("AddCharsAction::IncorporateNext: Not an action to merge.");
}

bool AddCharsAction::IsNulled()
{
	return chars.length() == 0;
}
