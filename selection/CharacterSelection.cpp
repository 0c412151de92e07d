/*
 * Handles keys, pasting and tag insertion for a caret inside a word. The place is held as a Word
 * and a byte index into it; an edit first turns that pair into an offset in the whole DOM text,
 * then hands the director an action with that offset. Plain arrow keys ask the text node for the
 * selection at a new offset instead of moving this one.
 */
#include "CharacterSelection.h"

#include "CaretKeys.h"
#include "GlyphsSelection.h"
#include "actions/AddCharsAction.h"
#include "actions/BackCharsAction.h"
#include "actions/CompositeAction.h"
#include "actions/NewElementAction.h"
#include "actions/RestorePointSelectionAction.h"
#include "actions/SplitTextAction.h"
#include "app/DisplayDirector.h"
#include "app/Font.h"
#include "app/Keys.h"
#include "display/TextDisplayNode.h"
#include "display/Word.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

CharacterSelection::CharacterSelection(TextDisplayNode* textNode, Word* word, int charIndex)
	: PointSelection(textNode), word(word), charIndex(charIndex)
{
}

int CharacterSelection::WordOffset(const char* message)
{
	int offset = textNode->OffsetOfGlyph(word);
	if (offset < 0)
		throw InternalException(message);
	return offset;
}

unsigned long CharacterSelection::CaretOffset()
{
	return (unsigned long) (textNode->OffsetOfGlyph(word) + charIndex);
}

BPoint CharacterSelection::Point()
{
	Font* font = textNode->CurFont();
	BPoint origin = BlockOrigin(textNode);
	string_slice shown = word->GetDisplayWord();
	// Document and display bytes can differ, so the index is mapped before the shown prefix is
	// measured.
	unsigned int shownBytes = (unsigned int) word->DocToDisplayOffset(charIndex);
	int x = font ? font->WidthOf(shown.substr(0, shownBytes)) : 0;
	return BPoint(origin.x + word->GetX() + x, origin.y + word->GetY() + ascent);
}

void CharacterSelection::AcceptKey(string_slice key, DisplayDirector* director)
{
	// Tag entry goes to the base class before anything else, so such keys never reach the
	// typed-text branch below.
	if (IsTagEntryKey(key)) {
		PointSelection::AcceptKey(key, director);
		return;
	}
	int offset = WordOffset("CharacterSelection::AcceptKey(): couldn't get glyph offset.") + charIndex;
	Text* text = textNode->GetText();
	// Both deletions pass a count of 1 and differ in the offset: with the caret at 3 after "aé",
	// Backspace gives 1 and Delete gives 3.
	if (key == "\b")
		director->DoAction(new BackCharsAction(text, CaretKeys::CharStartBefore(text, offset), 1));
	else if (key == Keys::DelKey)
		director->DoAction(new BackCharsAction(text, offset, 1));
	else if (key == "\n")
		HandleReturn((unsigned long) offset, director);
	else if (key == Keys::RightArrowKey) {
		if (OptionKeyDown(director))
			SelectPastWord(word, director);
		else
			Select(textNode->GetSelectionAtOffset(CaretKeys::CharStartAfter(text, offset)), director);
		director->ScrollToSelection();
	}
	else if (key == Keys::LeftArrowKey) {
		if (OptionKeyDown(director))
			SelectBeforeWord(word, director);
		else
			Select(textNode->GetSelectionAtOffset(CaretKeys::CharStartBefore(text, offset)), director);
		director->ScrollToSelection();
	}
	else if (CaretKeys::IsTypedText(key))
		director->DoAction(new AddCharsAction(key, text, offset));
}

void CharacterSelection::Promote(DisplayDirector* director)
{
	// The same glyph as both ends makes a range of just this word.
	director->SetSelection(GlyphsSelection::SelectionFromTo(GlyphRef(textNode, word), GlyphRef(textNode, word)));
}

Action* CharacterSelection::GetRestoreAction()
{
	// The place is stored as text and offset, not as a Word.
	return new RestorePointSelectionAction(textNode->GetText(), CaretOffset());
}

void CharacterSelection::Paste(String text, DisplayDirector* director)
{
	int offset = WordOffset("CharacterSelection::Paste(): couldn't get glyph offset.") + charIndex;
	director->DoAction(new AddCharsAction(text, textNode->GetText(), offset));
}

void CharacterSelection::InsertTag(String tagName, DisplayDirector* director)
{
	Text* text = textNode->GetText();
	// The split comes first because the new element action takes the text that the split makes.
	DoEdit(director, [&](CompositeAction* composite) {
		auto* split = new SplitTextAction(text, CaretOffset());
		composite->AddAction(split);
		composite->AddAction(new NewElementAction(tagName, text->ParentNode(), split->GetNewText()));
	});
}
