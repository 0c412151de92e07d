/*
 * Copies a run of bytes from one text into another, reading the source afresh at each Do. Undo
 * deletes length bytes at the destination offset.
 */
#include "CopyCharsAction.h"

#include "CaretPlacement.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

CopyCharsAction::CopyCharsAction(Text* source, unsigned long sourceOffset, unsigned long length, Text* dest,
                                 unsigned long destOffset)
	: source(source), sourceOffset(sourceOffset), length(length), dest(dest), destOffset(destOffset)
{
	if (useAssertions && (source == nullptr || dest == nullptr))
		throw InternalException("CopyCharsAction: No text to copy from or to.");
}

void CopyCharsAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	String copy = source->SubstringData(sourceOffset, length);
	// Detached before the insertion, so the copy does not lean on the source's storage, which
	// changes when both texts are the same one.
	copy.detach();
	dest->InsertData(destOffset, copy);
	Action::Do(director);
}

void CopyCharsAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	dest->DeleteData(destOffset, length);
	Action::Undo(director);
}
