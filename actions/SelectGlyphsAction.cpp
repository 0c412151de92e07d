/*
 * Do resolves two text and offset pairs to glyphs and selects the range between them, and Undo
 * clears the selection without restoring an earlier one. The glyphs are looked up in each Do, so a
 * redo uses the display as it is then.
 */
#include "SelectGlyphsAction.h"

#include "CaretPlacement.h"
#include "GlyphsPlacement.h"
#include "app/DisplayDirector.h"
#include "selection/GlyphsSelection.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

SelectGlyphsAction::SelectGlyphsAction(Text* firstText, unsigned long firstOffset, Text* lastText,
                                       unsigned long lastOffset)
	: firstText(firstText), firstOffset(firstOffset), lastText(lastText), lastOffset(lastOffset)
{
}

void SelectGlyphsAction::Do(DisplayDirector* director)
{
	GlyphRef first = GlyphsPlacement::GlyphAt(director, firstText, firstOffset,
	                                          "SelectGlyphsAction::Do: first TextDisplayNode doesn't exist.",
	                                          "SelectGlyphsAction::Do: first glyph doesn't exist.");
	// The last offset names the last glyph itself, in the same way as the first offset does, and
	// is resolved separately because the two texts may differ.
	GlyphRef last = GlyphsPlacement::GlyphAt(director, lastText, lastOffset,
	                                         "SelectGlyphsAction::Do: last TextDisplayNode doesn't exist.",
	                                         "SelectGlyphsAction::Do: last glyph doesn't exist.");
	director->SetSelection(new GlyphsSelection(first, last));
	Action::Do(director);
}

void SelectGlyphsAction::Undo(DisplayDirector* director)
{
	CaretPlacement::Clear(director);
	Action::Undo(director);
}
