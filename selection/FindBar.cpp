#include "FindBar.h"

#include "FindField.h"
#include "GlyphsSelection.h"
#include "PointSelection.h"
#include "app/DisplayDirector.h"
#include "app/Keys.h"
#include "display/DocumentDisplayNode.h"
#include "display/TextDisplayNode.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

// The field's place: the left edge of the page's text, near the view's top.
static constexpr float fieldTop = 8;

FindBar::FindBar(DisplayDirector* page) : page(page) {}

FindBar::~FindBar() = default;

void FindBar::Open()
{
	DisplayDirector::RefreshCycle cycle(page);
	if (!field) {
		field = std::make_unique<FindField>(page, BPoint(page->DocRect().left, fieldTop));
		madeSelection = nullptr;
		// What was looked for last is offered again, all selected.
		if (!typed.empty())
			field->SetTyped(typed);
	}
	field->SelectAll();
	field->ClearDeletedSelections();
	page->RefreshViewRect(field->DrawnBounds());
}

void FindBar::Close()
{
	if (!field)
		return;
	DisplayDirector::RefreshCycle cycle(page);
	page->RefreshViewRect(field->DrawnBounds());
	typed = field->Typed();
	field.reset();
}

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
		return false;
	}
	if (key == Keys::EscKey) {
		Close();
		return true;
	}
	if (key == "\n") {
		Step(!shift);
		return true;
	}
	// The page scrolls as ever; a tab has no place in the field.
	if (key == Keys::UpArrowKey || key == Keys::DownArrowKey || key == Keys::PageUpKey ||
	    key == Keys::PageDownKey)
		return false;
	if (key == "\t")
		return true;
	std::string before = field->Typed();
	field->KeyDown(key);
	if (field->Typed() != before)
		FindAsTyped();
	return true;
}

void FindBar::FindAgain(bool forward)
{
	if (!field)
		Open();
	Step(forward);
}

size_t FindBar::StartPosition(const TextSearch& search)
{
	Selection* selection = page->GetSelection();
	if (selection && selection == madeSelection && matchPlace.text)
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
	TextSearch search(page->GetDocDisplayNode());
	size_t from = StartPosition(search);
	size_t at = search.FindForward(needle, from);
	const char* wrapped = nullptr;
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
	TextSearch search(page->GetDocDisplayNode());
	size_t from = StartPosition(search);
	bool onMatch = page->GetSelection() && page->GetSelection() == madeSelection;
	size_t at;
	const char* wrapped = nullptr;
	if (forward) {
		// From the match itself when the selection is elsewhere.
		at = search.FindForward(needle, onMatch ? from + 1 : from);
		if (at == TextSearch::npos) {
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
		page->SetSelection(madeSelection);
		field->SetNote(note, false);
	}
	page->ClearDeletedSelections();
	page->ScrollToSelection();
}

void FindBar::Draw(View* view)
{
	if (field)
		field->DrawOn(view);
}

std::string FindBar::Describe() const
{
	if (!field)
		return std::string();
	std::string line = "find field \"" + field->Typed() + "\"";
	if (!field->Note().empty())
		line += " note \"" + field->Note() + "\"";
	if (field->Missed())
		line += " missed";
	return line + "\n";
}
