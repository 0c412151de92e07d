/*
 * Edits at, and moves, a caret that stands on a space rather than beside it. Typed or pasted text
 * goes in at the space's own offset with another space in front, which leaves the existing one to
 * follow the new word. Left and Right without Option turn the selection into a plain caret on
 * either side of the space.
 */
#include "BetweenWordsSelection.h"

#include "BetweenGlyphsSelection.h"
#include "CaretKeys.h"
#include "PastedXML.h"
#include "actions/AddCharsAction.h"
#include "actions/CompositeAction.h"
#include "actions/NewElementAction.h"
#include "actions/RestoreBetweenWordsSelectionAction.h"
#include "actions/SplitTextAction.h"
#include "app/DisplayDirector.h"
#include "app/Font.h"
#include "app/Keys.h"
#include "display/Space.h"
#include "display/TextDisplayNode.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "foundation/qstring.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

BetweenWordsSelection::BetweenWordsSelection(TextDisplayNode* textNode, Space* space)
	: PointSelection(textNode), space(space)
{
}

unsigned long BetweenWordsSelection::CaretOffset()
{
	// This is where the space starts. Return and InsertTag add the space's length to it, so that
	// they split after the space.
	return (unsigned long) textNode->OffsetOfGlyph(space);
}

BPoint BetweenWordsSelection::Point()
{
	BPoint origin = BlockOrigin(textNode);
	// The caret stands in the middle of the space: for x 30 and width 4, at 32 from the block's
	// origin.
	return BPoint(origin.x + space->GetX() + space->Width(textNode->CurFont()) / 2, origin.y + space->GetY() + ascent);
}

void BetweenWordsSelection::AcceptKey(string_slice key, DisplayDirector* director)
{
	if (IsTagEntryKey(key)) {
		PointSelection::AcceptKey(key, director);
		return;
	}
	// The caret is on the space, so both keys delete that same space.
	if (key == "\b" || key == Keys::DelKey)
		director->DoAction(space->DeleteBackAction(textNode));
	else if (key == "\n")
		HandleReturn(CaretOffset() + (unsigned long) space->NumCharsInText(), director);
	else if (key == Keys::RightArrowKey)
		SelectForward(director);
	else if (key == Keys::LeftArrowKey)
		SelectBackward(director);
	else if (CaretKeys::IsTypedText(key)) {
		// Typing "x" on the space of "red blue" inserts " x" at offset 3 and gives "red x blue".
		int offset = textNode->OffsetOfGlyph(space);
		if (offset < 0)
			throw InternalException("BetweenGlyphsSelection::AcceptKey(): couldn't get glyph offset.");
		// The new word gets a space of its own before the existing one.
		qstring word(" ");
		word += key;
		director->DoAction(new AddCharsAction(word, textNode->GetText(), offset));
	}
}

void BetweenWordsSelection::SelectForward(DisplayDirector* director)
{
	// Null when the space ends the text. The new caret then attaches to the space instead, since
	// its constructor corrects the flag passed as false.
	Glyph* after = textNode->GlyphAfter(space);
	if (OptionKeyDown(director)) {
		if (after)
			SelectPastWord(after, director);
		else
			SelectPastText(director);
	}
	else
		Select(new BetweenGlyphsSelection(textNode, space, after, false), director);
	director->ScrollToSelection();
}

void BetweenWordsSelection::SelectBackward(DisplayDirector* director)
{
	// The mirror of SelectForward: the new caret lies before the space and attaches to the glyph
	// on its left, or to the space if there is none.
	Glyph* before = textNode->GlyphBefore(space);
	if (OptionKeyDown(director)) {
		if (before)
			SelectBeforeWord(before, director);
		else
			SelectBeforeText(director);
	}
	else
		Select(new BetweenGlyphsSelection(textNode, before, space, true), director);
	director->ScrollToSelection();
}

Action* BetweenWordsSelection::GetRestoreAction()
{
	return new RestoreBetweenWordsSelectionAction(textNode->GetText(), CaretOffset());
}

void BetweenWordsSelection::Paste(String text, DisplayDirector* director)
{
	int offset = textNode->OffsetOfGlyph(space);
	if (offset < 0)
		throw InternalException("BetweenWordsSelection::Paste(): couldn't get glyph offset.");
	// Pasting "big" on the space of "red blue" gives "red big blue".
	qstring chars(" ");
	chars += text;
	director->DoAction(new AddCharsAction(chars, textNode->GetText(), offset));
}

void BetweenWordsSelection::PasteXML(const PastedXML& xml, DisplayDirector* director)
{
	int offset = textNode->OffsetOfGlyph(space);
	if (offset < 0)
		throw InternalException("BetweenWordsSelection::Paste(): couldn't get glyph offset.");
	// A false result means the content was not placed at the caret, and the general paste of the
	// base class takes over.
	if (!xml.PasteAtCaret(director, textNode->GetText(), (unsigned long) offset, true))
		Selection::PasteXML(xml, director);
}

void BetweenWordsSelection::InsertTag(String tagName, DisplayDirector* director)
{
	Text* text = textNode->GetText();
	DoEdit(director, [&](CompositeAction* composite) {
		// For "red blue" the split is at 3 + 1 = 4. The text after it becomes " blue", and the
		// element goes between that and "red ". The split comes first because both later steps use
		// the text it makes.
		auto* split = new SplitTextAction(text, CaretOffset() + (unsigned long) space->NumCharsInText());
		composite->AddAction(split);
		// A space then stands on both sides of the new element.
		composite->AddAction(new AddCharsAction(" ", split->GetNewText(), 0));
		composite->AddAction(new NewElementAction(tagName, text->ParentNode(), split->GetNewText()));
	});
}
