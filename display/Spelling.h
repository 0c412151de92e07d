#pragma once

#include <atomic>
#include <string>
#include <vector>

class SpellChecker;

// The program's one view of spelling, shared by every window: the
// dictionary a text's language picks, the verdicts already reached (so a
// word is looked up once), the words the user chose to ignore in this run,
// and a generation that moves whenever a verdict may have changed (a word
// added or ignored), so that every window marks its words anew.
class Spelling {
public:
	// The installed platform's checker, or null: no spelling then.
	static SpellChecker* Checker();

	// The dictionary for a text whose nearest language attribute is
	// `language` (empty when none): that language's, else the setting's,
	// else the desktop locale's; empty when none of them is installed.
	// A language without a dictionary is no error: it falls back.
	static std::string DictionaryFor(const std::string& language);
	// The language the user set for spelling (the settings' value).
	static void SetPreferredLanguage(const std::string& language);

	// False without a dictionary, for words ignored and words it knows.
	static bool IsMisspelled(const std::string& dictionary, const std::string& word);
	// At most five, best first.
	static std::vector<std::string> Suggestions(const std::string& dictionary, const std::string& word);
	// Into the user's personal word list; every window marks anew.
	static void AddToDictionary(const std::string& dictionary, const std::string& word);
	// Not marked again in this run, in any window.
	static void Ignore(const std::string& word);

	static unsigned Generation() { return generation.load(std::memory_order_acquire); }

	static constexpr size_t mostSuggestions = 5;

private:
	// Moves the generation and asks every window to draw again.
	static void VerdictsChanged();

	static std::atomic<unsigned> generation;
};
