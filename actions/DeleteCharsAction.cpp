/*
 * Removes a run of bytes and puts it back on undo.
 */
#include "DeleteCharsAction.h"

#include "CaretPlacement.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

DeleteCharsAction::DeleteCharsAction(Text* text, unsigned long offset, unsigned long length)
	: text(text), offset(offset), length(length)
{
	if (useAssertions && text == nullptr)
		throw InternalException("DeleteCharsAction: No text.");
}

void DeleteCharsAction::Do(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	// Must precede the deletion. Reading here rather than in the constructor lets the action be
	// built before earlier steps of a composite have changed the text.
	deleted = text->SubstringData(offset, length);
	deleted.detach();
	text->DeleteData(offset, length);
	Action::Do(director);
}

void DeleteCharsAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	text->InsertData(offset, deleted);
	Action::Undo(director);
}
