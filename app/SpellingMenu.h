#pragma once

#include "display/SpellWords.h"
#include "foundation/String.h"

#include <string>
#include <vector>

class DisplayDirector;
class Document;
class TextDisplayNode;

// The spelling part of a window's pop-up menu: shown with the caret, or a
// selection, in a misspelled word, it offers up to five suggestions first
// (each replaces the word as one undoable step), then "Add to dictionary"
// and "Ignore". The commands find the word at the selection again when
// they run, so a word changed meanwhile is left alone.
class SpellingMenu {
public:
	// Puts the items at the top of a menu document about to be shown, when
	// the director's selection lies in a misspelled word.
	void AddItems(DisplayDirector* director, Document* menu);
	// Runs "SpellingSuggestion(N)", "AddToDictionary" and "IgnoreSpelling";
	// false for any other function.
	bool Run(DisplayDirector* director, String function, String args);
	// Whether the menu command is one of this menu's.
	static bool IsCommand(string_slice action);

	struct Found {
		TextDisplayNode* node = nullptr;
		SpellWords::Range range{0, 0};
		std::string dictionary;
		std::string word;
	};
	// The misspelled word holding the caret or the whole selection.
	static bool WordAtSelection(DisplayDirector* director, Found* found);

private:
	void Replace(DisplayDirector* director, const Found& found, const std::string& replacement);

	// The word the items were made for and their suggestions.
	std::string word;
	std::vector<std::string> suggestions;
};
