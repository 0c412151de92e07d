#include "MoveCharsAction.h"

#include "CaretPlacement.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

MoveCharsAction::MoveCharsAction(Text* source, unsigned long sourceOffset, unsigned long length, Text* dest,
                                 unsigned long destOffset, unsigned long replaceLength, bool spaceBefore,
                                 bool spaceAfter, bool select)
	: source(source), sourceOffset(sourceOffset), length(length), dest(dest), destOffset(destOffset),
	  replaceLength(replaceLength), spaceBefore(spaceBefore), spaceAfter(spaceAfter), select(select)
{
	if (useAssertions && (source == nullptr || dest == nullptr))
		throw InternalException("MoveCharsAction: No text to move from or to.");
	if (replaceLength != 0) {
		replaced = dest->SubstringData(destOffset, replaceLength);
		replaced.detach();
	}
}

void MoveCharsAction::Shift(unsigned long& position, unsigned long at, long change) const
{
	if (source != dest || at > position)
		return;
	if (change < 0 && (unsigned long) -change > position - at)
		position = at;
	else
		position += change;
}

void MoveCharsAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	unsigned long from = sourceOffset;
	unsigned long at = destOffset;
	if (!replaced.empty()) {
		dest->DeleteData(at, replaced.length());
		Shift(from, at, -(long) replaced.length());
	}
	if (spaceBefore) {
		spaceBeforeAt = at;
		dest->InsertData(at, " ");
		Shift(from, at, 1);
		at++;
	}
	run = source->SubstringData(from, length);
	run.detach();
	runAt = at;
	dest->InsertData(at, run);
	Shift(from, at, run.length());
	at += run.length();
	if (spaceAfter) {
		spaceAfterAt = at;
		dest->InsertData(at, " ");
		Shift(from, at, 1);
	}
	removedAt = from;
	source->DeleteData(from, run.length());
	Action::Do(director);
}

void MoveCharsAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	// Each step taken back where it was made: the text stands then as it
	// stood right after that step.
	source->InsertData(removedAt, run);
	if (spaceAfter)
		dest->DeleteData(spaceAfterAt, 1);
	dest->DeleteData(runAt, run.length());
	if (spaceBefore)
		dest->DeleteData(spaceBeforeAt, 1);
	if (!replaced.empty())
		dest->InsertData(destOffset, replaced);
	Action::Undo(director);
}
