#pragma once

#include "TextSearch.h"
#include "foundation/string_slice.h"

#include <memory>
#include <string>

class DisplayDirector;
class DisplayNode;
class FindField;
class Selection;
class View;

// Find on a window's page: the find field at the top of the view, the
// search as the user types, the next and previous match with wrapping, and
// the notes that say so. A match becomes the page's selection, a range of
// the glyphs that show it, scrolled into view; a miss keeps the selection
// there was and says so in the field, which it tints. The page's director
// owns the bar and gives it the keys first while the field is open.
class FindBar {
public:
	explicit FindBar(DisplayDirector* page);
	~FindBar();

	// Opens the field (or, open, selects what is typed in it) and looks
	// from the selection onwards.
	void Open();
	// Opens the replace field under the find field as well, to type in.
	void OpenReplace();
	// Puts what the replace field holds in place of the selected match,
	// as typing over it would, and goes on to the next match.
	void ReplaceOne();
	// Replaces every match, as one undoable step.
	void ReplaceAll();
	// Closes the field; the match stays selected.
	void Close();
	bool IsOpen() const { return field != nullptr; }
	// A key for the open field: true when the bar took it. Return and
	// Ctrl+G find the next match, Shift+Ctrl+G the one before, Escape
	// closes; command keys of its own aside, the window's stay the window's.
	// In the replace field Return replaces and Ctrl+Return replaces all;
	// Tab goes from one field to the other.
	bool KeyDown(string_slice key, int modifiers);
	// The next or the previous match of what was typed last; the field
	// opens to show it.
	void FindAgain(bool forward);
	void Draw(View* view);
	// The field as a line of text for the replay's dumps; empty when shut.
	std::string Describe() const;

private:
	// The first match from where the search stands, for a changed text.
	void FindAsTyped();
	void Step(bool forward);
	// Selects the match at the position of the search's shown text and
	// notes which of how many it is (and the wrapping, when it wrapped).
	void FocusOn(FindField* next);
	void SelectMatch(const TextSearch& search, size_t at, const std::string& needle, const char* wrapped);
	// Where the search starts: the current match, or the page's selection
	// when the user has chosen another one since.
	size_t StartPosition(const TextSearch& search);
	// The page's selection is the match the bar selected last.
	bool OnMatch();

	// The page's text as shown, read again only after an edit.
	const TextSearch& Search();

	DisplayDirector* page;
	std::unique_ptr<TextSearch> cachedSearch;
	DisplayNode* searchedRoot = nullptr;
	unsigned long searchedEdits = 0;
	std::unique_ptr<FindField> field;
	std::unique_ptr<FindField> replaceField;
	// The field that takes the typed keys.
	FindField* focus = nullptr;
	// Kept when the field closes, for finding again.
	std::string typed;
	std::string replacement;
	// The selection the bar made, to tell one the user made since; and
	// where its match starts.
	Selection* madeSelection = nullptr;
	TextSearch::Place matchPlace;
	// Where its last character is.
	TextSearch::Place matchEnd;
};
