/*
 * Puts a space in at a fixed offset and deletes one byte there to undo, so the text must stand as
 * Do left it when Undo runs.
 */
#include "InsertSpaceAction.h"

#include "CaretPlacement.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

InsertSpaceAction::InsertSpaceAction(Text* text, unsigned long offset) : text(text), offset(offset)
{
	if (useAssertions && text == nullptr)
		throw InternalException("InsertSpaceAction: No text.");
}

void InsertSpaceAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	text->InsertData(offset, " ");
	Action::Do(director);
}

void InsertSpaceAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	// One byte, matching the single space Do put in.
	text->DeleteData(offset, 1);
	Action::Undo(director);
}
