/*
 * Moves a run by copying it into dest first and then deleting it from source, which may be the
 * same text. Each edit can displace the places still to be used, so Do corrects them through Shift
 * and records where every step took effect. Undo replays those records backwards and needs the
 * texts exactly as Do left them.
 */
#include "MoveCharsAction.h"

#include "CaretPlacement.h"
#include "app/DisplayDirector.h"
#include "display/Glyph.h"
#include "display/TextDisplayNode.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "selection/GlyphsSelection.h"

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
		// Read before any edit, because Do deletes these bytes and Undo has to put them back.
		replaced = dest->SubstringData(destOffset, replaceLength);
		replaced.detach();
	}
}

// An edit at the position itself counts as before it, so an insertion there pushes it on. A
// deletion that spans the position pulls it back to the start of the deletion: with 4 bytes
// deleted at 10, position 12 becomes 10 and 20 becomes 16.
void MoveCharsAction::Shift(unsigned long& position, unsigned long at, long change) const
{
	if (source != dest || at > position)
		return;
	if (change < 0 && (unsigned long) -change > position - at)
		position = at;
	else
		position += change;
}

static const char* const noDestDisplay = "MoveCharsAction::Do: No display node for destText.";
static const char* const noSourceDisplay = "MoveCharsAction::Undo: No display node for srcText.";

static TextDisplayNode* ShownDisplay(DisplayDirector* director, Text* text, const char* noDisplay)
{
	TextDisplayNode* display = CaretPlacement::DisplayOf(director, text);
	// A display outside this director's tree has no glyphs laid out.
	if (!display || display->GetDisplayDirector() != director)
		throw InternalException(noDisplay);
	return display;
}

void MoveCharsAction::SelectRun(DisplayDirector* director, Text* text, unsigned long start, unsigned long length,
                                const char* noDisplay)
{
	TextDisplayNode* display = ShownDisplay(director, text, noDisplay);
	// Without this, start + length - 1 would name the byte before the run, or wrap around when
	// start is 0.
	if (length == 0)
		return;
	Glyph* first = display->GlyphAtOffset(start);
	while (first && first->IsWhitespace())
		first = display->GlyphAfter(first);
	// Both ends walk inwards past whitespace and may leave the run: with only spaces between two
	// words, first ends on the later word and last on the earlier, which the offset comparison
	// below catches.
	Glyph* last = display->GlyphAtOffset(start + length - 1);
	while (last && last->IsWhitespace())
		last = display->GlyphBefore(last);
	// A run of nothing but whitespace leaves nothing to select.
	if (!first || !last || display->OffsetOfGlyph(first) > display->OffsetOfGlyph(last))
		return;
	director->SetSelection(new GlyphsSelection(GlyphRef(display, first), GlyphRef(display, last)));
}

void MoveCharsAction::Do(DisplayDirector* director)
{
	// Checked before anything changes, so that a failure leaves the text.
	if (select)
		ShownDisplay(director, dest, noDestDisplay);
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
	// Read at the corrected offset, as the edits above may have moved the run. Later steps use
	// run.length(), so what is deleted matches what was inserted.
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
	if (select) {
		// The run stands after the space put before it, where the source's
		// deletion may have moved it.
		unsigned long shown = runAt;
		// Moving 2 bytes from offset 0 to 4 in one text inserts them at 4, then deletes at 0, so
		// the run ends up at 2.
		Shift(shown, removedAt, -(long) run.length());
		SelectRun(director, dest, shown, run.length(), noDestDisplay);
	}
}

void MoveCharsAction::Undo(DisplayDirector* director)
{
	if (select)
		ShownDisplay(director, source, noSourceDisplay);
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
	// With all steps taken back, the run stands at its original offset again, so no correction is
	// needed.
	if (select)
		SelectRun(director, source, sourceOffset, run.length(), noSourceDisplay);
}
