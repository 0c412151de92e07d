/*
 * Builds the spelling items of a pop-up menu and carries out the one picked. AddItems finds the
 * misspelled word at the selection, remembers it with its suggestions and puts a group of items
 * first in the menu. Run looks the word up again through the same WordAtSelection and acts only if
 * it equals the remembered one. That word and its list are the state the two calls share, so a
 * suggestion's number refers to the last menu made.
 */
#include "SpellingMenu.h"

#include "DisplayDirector.h"
#include "display/Spelling.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "selection/GlyphRef.h"
#include "selection/GlyphsSelection.h"
#include "selection/PointSelection.h"

#include <cstdlib>
#include <string_view>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

String Owned(const std::string& text)
{
	String owned{string_slice(text.data(), text.data() + text.size())};
	// The slice only points at the caller's bytes, so the string takes its own copy before they
	// go.
	owned.detach();
	return owned;
}

Element* MenuItem(const std::string& label, const std::string& action)
{
	Element* item = Document::CreateElement("menu-item");
	item->SetAttribute("action", Owned(action));
	item->AppendChild(Document::CreateTextNode(Owned(label)));
	return item;
}

}  // namespace

bool SpellingMenu::WordAtSelection(DisplayDirector* director, Found* found)
{
	Selection* selection = director->GetSelection();
	TextDisplayNode* node = nullptr;
	unsigned start = 0;
	unsigned end = 0;
	if (auto* caret = dynamic_cast<PointSelection*>(selection)) {
		node = caret->GetTextNode();
		start = end = (unsigned) caret->CaretOffset();
	}
	else if (auto* range = dynamic_cast<GlyphsSelection*>(selection)) {
		GlyphRef first = range->FirstGlyph();
		GlyphRef last = range->LastGlyph();
		if (first.GetTextNode() != last.GetTextNode())
			return false;
		node = first.GetTextNode();
		start = (unsigned) first.StartOffset();
		end = (unsigned) last.EndOffset();
	}
	if (!node || !node->GetText())
		return false;
	SpellWords::Range word{0, 0};
	std::string dictionary;
	// The start picks the word and the end must not pass it: for a word at 4 to 9, a selection of
	// 5 to 9 is accepted and 5 to 10 refused. A caret has both at one offset.
	if (!node->MisspelledWordAt(start, &word, &dictionary) || end > word.end)
		return false;
	string_slice data = node->GetText()->Data();
	found->node = node;
	found->range = word;
	found->dictionary = dictionary;
	found->word.assign(data.begin() + word.start, word.end - word.start);
	return true;
}

void SpellingMenu::AddItems(DisplayDirector* director, Document* menu)
{
	// Cleared before any early return, so that Run finds an empty word and does nothing after a
	// menu without spelling items.
	word.clear();
	suggestions.clear();
	Element* root = menu ? menu->DocumentElement() : nullptr;
	Found found;
	if (!root || !WordAtSelection(director, &found))
		return;
	word = found.word;
	suggestions = Spelling::Suggestions(found.dictionary, found.word);
	Element* group = Document::CreateElement("menu-group");
	for (size_t i = 0; i < suggestions.size(); ++i)
		group->AppendChild(MenuItem(suggestions[i], "SpellingSuggestion(" + std::to_string(i) + ")"));
	group->AppendChild(MenuItem("Add to dictionary", "AddToDictionary()"));
	group->AppendChild(MenuItem("Ignore", "IgnoreSpelling()"));
	root->InsertBefore(group, root->FirstChild());
}

bool SpellingMenu::IsCommand(string_slice action)
{
	std::string_view text(action.begin(), action.length());
	// A suggestion's command carries a number, so only its beginning is compared.
	return text == "AddToDictionary()" || text == "IgnoreSpelling()" || text.rfind("SpellingSuggestion(", 0) == 0;
}

bool SpellingMenu::Run(DisplayDirector* director, String function, String args)
{
	if (function != "SpellingSuggestion" && function != "AddToDictionary" && function != "IgnoreSpelling")
		return false;
	// From here on the function counts as handled, even when the word has changed and nothing is
	// done.
	Found found;
	// The word may have been changed since the menu was made.
	if (word.empty() || !WordAtSelection(director, &found) || found.word != word)
		return true;
	if (function == "AddToDictionary")
		Spelling::AddToDictionary(found.dictionary, found.word);
	else if (function == "IgnoreSpelling")
		Spelling::Ignore(found.word);
	else {
		std::string index(string_slice(args).begin(), args.length());
		size_t chosen = (size_t) strtoul(index.c_str(), nullptr, 10);
		// With three suggestions, 2 picks the last and 3 changes nothing.
		if (chosen < suggestions.size())
			Replace(director, found, suggestions[chosen]);
	}
	{
		DisplayDirector::RefreshCycle cycle(director);
		director->RefreshAll();
	}
	word.clear();
	suggestions.clear();
	return true;
}

void SpellingMenu::Replace(DisplayDirector* director, const Found& found, const std::string& replacement)
{
	TextDisplayNode* node = found.node;
	Glyph* first = node->GlyphAtOffset(found.range.start);
	// The range's end is exclusive: a word at 4 to 9 has its last glyph at offset 8.
	Glyph* last = node->GlyphAtOffset(found.range.end - 1);
	if (!first || !last)
		return;
	{
		DisplayDirector::RefreshCycle cycle(director);
		auto* range = new GlyphsSelection(GlyphRef(node, first), GlyphRef(node, last));
		director->SetSelection(range);
		director->DoAction(range->ReplacingAction(Owned(replacement), found.range.start, found.range.end, director));
	}
	director->ClearDeletedSelections();
}
