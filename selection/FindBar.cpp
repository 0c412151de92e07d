/*
 * Runs find and replace over a page's shown text, with one or two small fields drawn on the page.
 * Keys come in through KeyDown, which edits the focused field or steps, replaces or closes; a
 * changed search text is looked for at once. Lookups use the index that Search keeps until the
 * page's text or display tree changes, and a hit ends in SelectMatch, which selects it and records
 * where it lies. OnMatch compares that record with the current selection, and both stepping and
 * replacing one match rely on it. The texts of closed fields are kept for the next opening.
 */
#include "FindBar.h"

#include "FindField.h"
#include "GlyphsSelection.h"
#include "PointSelection.h"
#include "actions/GlyphsPlacement.h"
#include "actions/ReplaceAllAction.h"
#include "app/DisplayDirector.h"
#include "app/Keys.h"
#include "display/DocumentDisplayNode.h"
#include "display/TextDisplayNode.h"

#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

// The field's place: the left edge of the page's text, near the view's top;
// the replace field just under it.
static constexpr float fieldTop = 8;
static constexpr float fieldGap = 4;
static constexpr const char* replaceHint = "Return replaces, Ctrl+Return replaces all";

FindBar::FindBar(DisplayDirector* page) : page(page)
{
}

FindBar::~FindBar() = default;

void FindBar::Open()
{
	DisplayDirector::RefreshCycle cycle(page);
	if (!field) {
		field = std::make_unique<FindField>(page, BPoint(page->DocRect().left, fieldTop));
		// Drops the match of the last session, so OnMatch is false until a new one is selected.
		madeSelection = nullptr;
		// What was looked for last is offered again, all selected.
		if (!typed.empty())
			field->SetTyped(typed);
	}
	FocusOn(field.get());
}

void FindBar::OpenReplace()
{
	Open();
	DisplayDirector::RefreshCycle cycle(page);
	if (!replaceField) {
		Rectangle above = field->Bounds();
		replaceField = std::make_unique<FindField>(page, BPoint(above.left, above.bottom + fieldGap));
		if (!replacement.empty())
			replaceField->SetTyped(replacement);
		replaceField->SetNote(replaceHint, false);
	}
	// With something to find, the keys go to what replaces it.
	FocusOn(field->Typed().empty() ? field.get() : replaceField.get());
}

void FindBar::FocusOn(FindField* next)
{
	DisplayDirector::RefreshCycle cycle(page);
	if (focus && focus != next)
		focus->Deselect();
	focus = next;
	focus->SelectAll();
	focus->ClearDeletedSelections();
	page->RefreshViewRect(focus->DrawnBounds());
}

void FindBar::Close()
{
	if (!field)
		return;
	DisplayDirector::RefreshCycle cycle(page);
	// The bounds have to be read and the text saved before the reset destroys the field.
	page->RefreshViewRect(field->DrawnBounds());
	typed = field->Typed();
	field.reset();
	if (replaceField) {
		page->RefreshViewRect(replaceField->DrawnBounds());
		replacement = replaceField->Typed();
		replaceField.reset();
	}
	focus = nullptr;
}

// True means the key was used here; false leaves it to the caller, as for all keys while the bar
// is closed.
bool FindBar::KeyDown(string_slice key, int modifiers)
{
	if (!field)
		return false;
	bool shift = (modifiers & Keys::shiftModifier) != 0;
	if (modifiers & Keys::commandModifier) {
		char first = key.empty() ? 0 : key.begin()[0];
		if (first == 'g' || first == 'G') {
			Step(!shift);
			return true;
		}
		if (first == 'f' || first == 'F') {
			Open();
			return true;
		}
		if (first == 'h' || first == 'H') {
			OpenReplace();
			return true;
		}
		// While the bar is open focus is set, so without a replace field this compares a real
		// pointer with null and fails.
		if (key == "\n" && focus == replaceField.get()) {
			ReplaceAll();
			return true;
		}
		return false;
	}
	if (key == Keys::EscKey) {
		Close();
		return true;
	}
	if (key == "\n") {
		if (focus == replaceField.get())
			ReplaceOne();
		else
			Step(!shift);
		return true;
	}
	// The page scrolls as ever; a tab has no place in the field.
	if (key == Keys::UpArrowKey || key == Keys::DownArrowKey || key == Keys::PageUpKey || key == Keys::PageDownKey)
		return false;
	if (key == "\t") {
		if (replaceField)
			FocusOn(focus == field.get() ? replaceField.get() : field.get());
		return true;
	}
	std::string before = field->Typed();
	focus->KeyDown(key);
	// Typing in the replace field or moving the caret leaves the search text as it was, so no new
	// search moves the page's selection.
	if (field->Typed() != before)
		FindAsTyped();
	return true;
}

const TextSearch& FindBar::Search()
{
	DisplayNode* root = page->GetDocDisplayNode();
	// An edit or a new display tree makes the index stale. A rebuild destroys the old one, so the
	// returned reference is good only until then.
	if (!cachedSearch || root != searchedRoot || page->EditCount() != searchedEdits) {
		cachedSearch = std::make_unique<TextSearch>(root);
		searchedRoot = root;
		searchedEdits = page->EditCount();
	}
	return *cachedSearch;
}

void FindBar::FindAgain(bool forward)
{
	if (!field)
		Open();
	// After a reopening, Open has put back the last search text, so this goes on with it; with
	// none, Step returns at once.
	Step(forward);
}

bool FindBar::OnMatch()
{
	// The pointer alone could be a new selection made where the old one was.
	auto* range = dynamic_cast<GlyphsSelection*>(page->GetSelection());
	return range && range == madeSelection && matchPlace.text && matchEnd.text &&
	       range->FirstGlyph().GetTextNode()->GetText() == matchPlace.text &&
	       range->LastGlyph().GetTextNode()->GetText() == matchEnd.text;
}

size_t FindBar::StartPosition(const TextSearch& search)
{
	Selection* selection = page->GetSelection();
	// The recorded place wins because a glyph range starts at its word's start: for "at" found in
	// "cat" it would give 0, and a step from 0 + 1 would find the same match at 1 again.
	if (OnMatch())
		return search.PositionOf(matchPlace.text, matchPlace.offset);
	if (auto* range = dynamic_cast<GlyphsSelection*>(selection)) {
		GlyphRef first = range->FirstGlyph();
		return search.PositionOf(first.GetTextNode()->GetText(), (unsigned long) first.StartOffset());
	}
	if (auto* caret = dynamic_cast<PointSelection*>(selection); caret && caret->GetTextNode())
		return search.PositionOf(caret->GetTextNode()->GetText(), caret->CaretOffset());
	return 0;
}

void FindBar::FindAsTyped()
{
	std::string needle = TextSearch::Normalize(field->Typed());
	if (needle.empty()) {
		field->SetNote(std::string(), false);
		return;
	}
	const TextSearch& search = Search();
	// On a match this is the match's own start, so lengthening "ca" to "cat" can stay at the same
	// place.
	size_t from = StartPosition(search);
	size_t at = search.FindForward(needle, from);
	const char* wrapped = nullptr;
	// A search from 0 has already covered the whole text, so only a later start is worth wrapping.
	if (at == TextSearch::npos && from > 0) {
		at = search.FindForward(needle, 0);
		wrapped = "wrapped to the top";
	}
	if (at == TextSearch::npos) {
		field->SetNote("Not found", true);
		return;
	}
	SelectMatch(search, at, needle, wrapped);
}

void FindBar::Step(bool forward)
{
	std::string needle = TextSearch::Normalize(field->Typed());
	if (needle.empty())
		return;
	const TextSearch& search = Search();
	size_t from = StartPosition(search);
	bool onMatch = OnMatch();
	size_t at;
	const char* wrapped = nullptr;
	if (forward) {
		// From the match itself when the selection is elsewhere.
		at = search.FindForward(needle, onMatch ? from + 1 : from);
		if (at == TextSearch::npos) {
			// With a single match, wrapping finds the same one again, and the note reads "1 of 1,
			// wrapped to the top".
			at = search.FindForward(needle, 0);
			wrapped = "wrapped to the top";
		}
	}
	else {
		at = search.FindBackward(needle, from);
		if (at == TextSearch::npos) {
			at = search.FindBackward(needle, search.Shown().size());
			wrapped = "wrapped to the bottom";
		}
	}
	if (at == TextSearch::npos) {
		field->SetNote("Not found", true);
		return;
	}
	SelectMatch(search, at, needle, wrapped);
}

void FindBar::SelectMatch(const TextSearch& search, size_t at, const std::string& needle, const char* wrapped)
{
	int index = 0;
	int count = 0;
	// Advancing by one byte counts overlapping matches, as Step does: "aa" in "aaaa" gives 0, 1
	// and 2, so 3 in all.
	for (size_t each = search.FindForward(needle, 0); each != TextSearch::npos;
	     each = search.FindForward(needle, each + 1)) {
		count++;
		if (each == at)
			index = count;
	}
	GlyphRef first = search.GlyphAt(at);
	GlyphRef last = search.GlyphAt(at + needle.size() - 1);
	std::string note = std::to_string(index) + " of " + std::to_string(count);
	if (wrapped)
		note = note + ", " + wrapped;
	{
		DisplayDirector::RefreshCycle cycle(page);
		madeSelection = new GlyphsSelection(first, last);
		matchPlace = search.PlaceAt(at);
		matchEnd = search.PlaceAt(at + needle.size() - 1);
		page->SetSelection(madeSelection);
		field->SetNote(note, false);
	}
	page->ClearDeletedSelections();
	page->ScrollToSelection();
}

void FindBar::ReplaceOne()
{
	if (!field)
		return;
	auto* range = dynamic_cast<GlyphsSelection*>(page->GetSelection());
	std::string text = replaceField ? replaceField->Typed() : std::string();
	// If the selection is not a match, nothing is replaced and the key just goes to the next one.
	// OnMatch being true also means that range is not null.
	if (OnMatch()) {
		String characters{string_slice(text.data(), text.data() + text.size())};
		characters.detach();
		{
			DisplayDirector::RefreshCycle cycle(page);
			// The end passed is one past the last byte: a match on offsets 4 to 6 gives 4 and 7.
			page->DoAction(range->ReplacingAction(characters, matchPlace.offset, matchEnd.offset + 1, page));
		}
		page->ClearDeletedSelections();
		madeSelection = nullptr;
	}
	// The next match, from the caret after what went in.
	Step(true);
}

void FindBar::ReplaceAll()
{
	if (!field)
		return;
	std::string needle = TextSearch::Normalize(field->Typed());
	if (needle.empty())
		return;
	std::string text = replaceField ? replaceField->Typed() : std::string();
	String characters{string_slice(text.data(), text.data() + text.size())};
	characters.detach();
	// Matches are gathered before any edit as DOM texts and offsets, which lets their glyphs be
	// looked up afresh between replacements.
	std::vector<std::pair<TextSearch::Place, TextSearch::Place>> matches;
	{
		const TextSearch& search = Search();
		// Steps past the whole match, since overlapping ones cannot both be replaced: "aa" in
		// "aaaa" gives 0 and 2.
		for (size_t at = search.FindForward(needle, 0); at != TextSearch::npos;
		     at = search.FindForward(needle, at + needle.size()))
			matches.push_back({search.PlaceAt(at), search.PlaceAt(at + needle.size() - 1)});
	}
	if (matches.empty()) {
		field->SetNote("Not found", true);
		return;
	}
	static constexpr const char* noText = "FindBar::ReplaceAll: a match's text is not shown.";
	static constexpr const char* noGlyph = "FindBar::ReplaceAll: no glyph at a match.";
	{
		DisplayDirector::RefreshCycle cycle(page);
		auto* all = new ReplaceAllAction();
		try {
			// From the last match back, so the places of those before stay
			// where they were.
			for (auto each = matches.rbegin(); each != matches.rend(); ++each) {
				GlyphRef first = GlyphsPlacement::GlyphAt(page, each->first.text, each->first.offset, noText, noGlyph);
				GlyphRef last = GlyphsPlacement::GlyphAt(page, each->second.text, each->second.offset, noText, noGlyph);
				auto* range = new GlyphsSelection(first, last);
				page->SetSelection(range);
				all->AddDone(range->ReplacingAction(characters, each->first.offset, each->second.offset + 1, page),
				             page);
			}
		}
		catch (...) {
			// Until DoAction takes it, the combined action belongs to this function, so a failed
			// lookup must delete it.
			delete all;
			throw;
		}
		page->DoAction(all);
		madeSelection = nullptr;
		field->SetNote(std::to_string(matches.size()) + " replaced", false);
	}
	page->ClearDeletedSelections();
}

void FindBar::Draw(View* view)
{
	if (field)
		field->DrawOn(view);
	if (replaceField)
		replaceField->DrawOn(view);
}

// One line per open field, such as find field "cat" note "2 of 5", and an empty string when the
// bar is closed.
std::string FindBar::Describe() const
{
	if (!field)
		return std::string();
	std::string line = "find field \"" + field->Typed() + "\"";
	if (!field->Note().empty())
		line += " note \"" + field->Note() + "\"";
	if (field->Missed())
		line += " missed";
	line += "\n";
	if (replaceField) {
		line += "replace field \"" + replaceField->Typed() + "\"";
		if (focus == replaceField.get())
			line += " editing";
		line += "\n";
	}
	return line;
}
