/*
 * Edits at, and moves, a caret that stands between two glyphs. AcceptKey sorts the keys: edits
 * become actions on the Text node at a character offset, while arrows choose another selection and
 * scroll to it. CaretOffset takes the place from the glyph after when there is one, but Point
 * prefers the glyph before, so that a caret at a wrapped line's end is drawn there.
 */
#include "BetweenGlyphsSelection.h"

#include "CaretKeys.h"
#include "GlyphsSelection.h"
#include "actions/AddCharsAction.h"
#include "actions/CompositeAction.h"
#include "actions/MergeElementsAction.h"
#include "actions/NewElementAction.h"
#include "actions/RestorePointSelectionAction.h"
#include "actions/SelectPointAction.h"
#include "actions/SplitTextAction.h"
#include "app/DisplayDirector.h"
#include "app/Font.h"
#include "app/Keys.h"
#include "display/Glyph.h"
#include "display/TextDisplayNode.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

#include <memory>

[[maybe_unused]] static constexpr bool useAssertions = true;

// In an empty text both neighbours are null and the flag merely flips, so Promote still has to
// check for a missing glyph.
BetweenGlyphsSelection::BetweenGlyphsSelection(TextDisplayNode* textNode, Glyph* glyphBefore, Glyph* glyphAfter,
                                               bool attachBefore)
	: PointSelection(textNode), glyphBefore(glyphBefore), glyphAfter(glyphAfter), attachBefore(attachBefore)
{
	// A caret cannot belong to a glyph that is not there.
	if (attachBefore ? !glyphBefore : !glyphAfter)
		this->attachBefore = !attachBefore;
}

unsigned long BetweenGlyphsSelection::CaretOffset()
{
	// The glyph after starts exactly at the caret. With none, the caret is at the end: 3 for
	// "abc", 0 for an empty text.
	if (glyphAfter)
		return (unsigned long) textNode->OffsetOfGlyph(glyphAfter);
	return textNode->GetText()->Length();
}

BPoint BetweenGlyphsSelection::Point()
{
	BPoint origin = BlockOrigin(textNode);
	Font* font = textNode->CurFont();
	// After a line break the caret shows at the start of the next line.
	if (glyphBefore && !glyphBefore->IsLineBreak()) {
		return BPoint(origin.x + glyphBefore->GetX() + glyphBefore->Width(font),
		              origin.y + glyphBefore->GetY() + ascent);
	}
	if (glyphAfter)
		return BPoint(origin.x + glyphAfter->GetX(), origin.y + glyphAfter->GetY() + ascent);
	// A line break that ends the text still starts a line of its own,
	// empty so far: the caret stands at its start.
	if (glyphBefore && glyphBefore->IsLineBreak()) {
		// With a break at y 0, a line height of 14 and an ascent of 11, the caret's point is 25
		// below the block's origin.
		int lineHeight = font ? font->LineHeight() : 0;
		return BPoint(origin.x, origin.y + glyphBefore->GetY() + lineHeight + ascent);
	}
	return EmptyTextPoint();
}

bool BetweenGlyphsSelection::CaretOutLeft()
{
	// False only at the start of a text that has glyphs; an empty text counts as open on both
	// sides.
	return glyphBefore || !glyphAfter;
}

bool BetweenGlyphsSelection::CaretOutRight()
{
	return glyphAfter || !glyphBefore;
}

void BetweenGlyphsSelection::AcceptKey(string_slice key, DisplayDirector* director)
{
	// This test comes first so that a tag entry key is not inserted as typed text below.
	if (IsTagEntryKey(key)) {
		PointSelection::AcceptKey(key, director);
		return;
	}
	if (key == "\b") {
		// The glyph decides what deleting it means. With no glyph before, blocks are joined only
		// from the block's first text; elsewhere Backspace does nothing.
		if (glyphBefore)
			director->DoAction(glyphBefore->DeleteBackAction(textNode));
		else if (IsInFirstTextOfBlock())
			MergeWithPreviousBlock(director);
	}
	else if (key == Keys::DelKey) {
		if (glyphAfter)
			director->DoAction(glyphAfter->DeleteFrontAction(textNode));
	}
	else if (key == "\n")
		HandleReturn(CaretOffset(), director);
	else if (key == Keys::RightArrowKey)
		SelectForward(director);
	else if (key == Keys::LeftArrowKey)
		SelectBackward(director);
	else if (CaretKeys::IsTypedText(key)) {
		// Tested while still signed: CaretOffset casts to unsigned, where -1 would turn into a
		// huge offset.
		if (glyphAfter && textNode->OffsetOfGlyph(glyphAfter) < 0)
			throw InternalException("BetweenGlyphsSelection::AcceptKey(): couldn't get glyph offset.");
		director->DoAction(new AddCharsAction(key, textNode->GetText(), (int) CaretOffset()));
	}
}

void BetweenGlyphsSelection::MergeWithPreviousBlock(DisplayDirector* director)
{
	// The action must exist before it can say whether the merge is allowed. The unique_ptr frees
	// it when it is not, and release hands it to the composite when it is.
	std::unique_ptr<MergeElementsAction> merge(
		new MergeElementsAction(EnclosingLeafBlockElement(), StructureRules(director->GetStylesheet())));
	if (!merge->IsValid())
		return;
	DoEdit(director, [&](CompositeAction* composite) {
		composite->AddAction(merge.release());
		composite->AddAction(new SelectPointAction(textNode->GetText(), 0));
	});
}

void BetweenGlyphsSelection::SelectForward(DisplayDirector* director)
{
	// At the text's end both branches leave the text, with or without the Option key; otherwise
	// the next glyph chooses the selection for a single step.
	if (OptionKeyDown(director)) {
		if (glyphAfter)
			SelectPastWord(glyphAfter, director);
		else
			SelectPastText(director);
	}
	else if (glyphAfter)
		Select(glyphAfter->SelectionIntoFront(textNode), director);
	else
		SelectPastText(director);
	director->ScrollToSelection();
}

void BetweenGlyphsSelection::SelectBackward(DisplayDirector* director)
{
	if (OptionKeyDown(director)) {
		if (glyphBefore)
			SelectBeforeWord(glyphBefore, director);
		else
			SelectBeforeText(director);
	}
	else if (glyphBefore)
		Select(glyphBefore->SelectionIntoBack(textNode), director);
	else
		SelectBeforeText(director);
	director->ScrollToSelection();
}

void BetweenGlyphsSelection::Promote(DisplayDirector* director)
{
	// The selection made has the same glyph at both ends, so it is a range of one.
	Glyph* glyph = attachBefore && glyphBefore ? glyphBefore : glyphAfter;
	if (!glyph)
		return;
	director->SetSelection(GlyphsSelection::SelectionFromTo(GlyphRef(textNode, glyph), GlyphRef(textNode, glyph)));
}

Action* BetweenGlyphsSelection::GetRestoreAction()
{
	// The place is kept as a Text node and an offset, not as glyph pointers. With no glyph after,
	// it is the end of the glyph before: offset 1 plus 1 character gives 2 in "ab".
	unsigned long offset = 0;
	if (glyphAfter)
		offset = (unsigned long) textNode->OffsetOfGlyph(glyphAfter);
	else if (glyphBefore)
		offset = (unsigned long) (textNode->OffsetOfGlyph(glyphBefore) + glyphBefore->NumCharsInText());
	return new RestorePointSelectionAction(textNode->GetText(), offset);
}

void BetweenGlyphsSelection::Paste(String text, DisplayDirector* director)
{
	if (glyphAfter && textNode->OffsetOfGlyph(glyphAfter) < 0)
		throw InternalException("BetweenGlyphsSelection::Paste(): couldn't get glyph offset.");
	director->DoAction(new AddCharsAction(text, textNode->GetText(), (int) CaretOffset()));
}

void BetweenGlyphsSelection::InsertTag(String tagName, DisplayDirector* director)
{
	Text* text = textNode->GetText();
	DoEdit(director, [&](CompositeAction* composite) {
		Node* before = text;
		// For a caret in "ab|cd" the split is at 1 + 1 = 2, and the element goes before the new
		// text "cd". At the start there is nothing to split off, so it goes before the whole text.
		if (glyphBefore) {
			auto* split = new SplitTextAction(
				text, (unsigned long) (textNode->OffsetOfGlyph(glyphBefore) + glyphBefore->NumCharsInText()));
			composite->AddAction(split);
			before = split->GetNewText();
		}
		composite->AddAction(new NewElementAction(tagName, text->ParentNode(), before));
	});
}
