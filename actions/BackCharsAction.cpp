/*
 * Captures the bytes to delete at construction, then removes and reinserts that run as it is done
 * and undone. The constructor limits the run to what the text holds, so the stored length, not the
 * requested count, drives Do, Undo and merging.
 */
#include "BackCharsAction.h"

#include "CaretPlacement.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "foundation/UTF8Utils.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

BackCharsAction::BackCharsAction(Text* text, int whichChar, int numChars) : text(text), whichChar(whichChar)
{
	if (useAssertions && (text == nullptr || whichChar < 0 || numChars < 0))
		throw InternalException("BackCharsAction: No characters to delete.");
	String data = text->Data();
	unsigned long length = data.length();
	unsigned long start = (unsigned long) whichChar;
	// Starting at or past the end leaves deleted empty, and keeps the unsigned length - start
	// below from wrapping.
	if (start >= length)
		return;
	unsigned long count = (unsigned long) numChars;
	// A count of 1 is widened from the character's first byte, so a two-byte character gives 2;
	// other counts are taken as bytes.
	if (numChars == 1)
		count = UTF8Utils::BytesForChar((unsigned char) data.data()[start]);
	// With 10 bytes in the text, a start of 8 and a count of 5, only 2 are taken.
	if (count > length - start)
		count = length - start;
	deleted.append(data.data() + start, (int) count);
}

void BackCharsAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	text->DeleteData(whichChar, deleted.length());
	CaretPlacement::AtOffset(director, text, whichChar);
	Action::Do(director);
}

void BackCharsAction::Undo(DisplayDirector* director)
{
	// The caret stands on glyphs that the insertion rebuilds.
	CaretPlacement::Clear(director);
	String restored(deleted);
	restored.detach();
	text->InsertData(whichChar, restored);
	CaretPlacement::AtOffset(director, text, whichChar + deleted.length());
	Action::Undo(director);
}

bool BackCharsAction::CanIncorporateNext(Action* next)
{
	BackCharsAction* other = dynamic_cast<BackCharsAction*>(next);
	if (!other || other->text != text)
		return false;
	// A one-byte run at 4 ends where a run at 5 starts, so it is a backspace. Forward deletes keep
	// the same offset because the text closes up after each.
	bool backspace = other->whichChar + other->NumChars() == whichChar;
	bool forwardDelete = other->whichChar == whichChar;
	return backspace || forwardDelete;
}

void BackCharsAction::IncorporateNext(Action* next)
{
	BackCharsAction* other = dynamic_cast<BackCharsAction*>(next);
	if (useAssertions && !other)
		throw InternalException("BackCharsAction::IncorporateNext: Not an action to merge.");
	// Backspaced bytes stood before those held, so they go in front and the start moves back;
	// forward-deleted bytes go at the end.
	if (other->whichChar + other->NumChars() == whichChar) {
		qstring joined(other->deleted);
		joined += deleted;
		deleted = joined;
		whichChar = other->whichChar;
	}
	else
		deleted += other->deleted;
}
