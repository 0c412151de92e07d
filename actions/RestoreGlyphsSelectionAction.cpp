/*
 * Do turns the selected glyph range into text and offset pairs, and Undo turns those pairs back
 * into glyphs through GlyphsPlacement. Holding texts instead of glyphs means the range is looked
 * up in the director's display at the time of the Undo. Do has to read the selection before it
 * clears it.
 */
#include "RestoreGlyphsSelectionAction.h"

#include "CaretPlacement.h"
#include "GlyphsPlacement.h"
#include "app/DisplayDirector.h"
#include "display/TextDisplayNode.h"
#include "foundation/InternalException.h"
#include "selection/GlyphsSelection.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void RestoreGlyphsSelectionAction::Do(DisplayDirector* director)
{
	// Any GlyphsSelection found here is recorded, also on a redo; the earlier record stays only
	// when something else, or nothing, is selected.
	auto* range = dynamic_cast<GlyphsSelection*>(director->GetSelection());
	if (range) {
		GlyphRef first = range->FirstGlyph();
		GlyphRef last = range->LastGlyph();
		firstText = first.GetTextNode()->GetText();
		firstOffset = (unsigned long) first.StartOffset();
		lastText = last.GetTextNode()->GetText();
		// This is where the last glyph starts, not where the range ends, since Undo looks up a
		// glyph by this offset.
		lastOffset = (unsigned long) last.StartOffset();
	}
	// A redo finds whatever the user selected after the undo; the range
	// recorded the first time is the one to bring back, as it stands in the
	// same document.
	else if (!firstText)
		throw InternalException("RestoreGlyphsSelectionAction::Do: no GlyphsSelection.");
	CaretPlacement::Clear(director);
	Action::Do(director);
}

void RestoreGlyphsSelectionAction::Undo(DisplayDirector* director)
{
	if (firstText) {
		GlyphRef first =
			GlyphsPlacement::GlyphAt(director, firstText, firstOffset,
		                             "RestoreGlyphsSelectionAction::Undo: first TextDisplayNode doesn't exist.",
		                             "RestoreGlyphsSelectionAction::Undo: first glyph doesn't exist.");
		GlyphRef last = GlyphsPlacement::GlyphAt(
			director, lastText, lastOffset, "RestoreGlyphsSelectionAction::Undo: last TextDisplayNode doesn't exist.",
			"RestoreGlyphsSelectionAction::Undo: last glyph doesn't exist.");
		director->SetSelection(new GlyphsSelection(first, last));
	}
	Action::Undo(director);
}
