#pragma once

#include <atomic>
#include <string>
#include <vector>

// The installed spelling dictionaries, as the platform provides them.
// Dictionaries are named by their tags ("en_US"). Implementations are safe
// to use from any thread.
class SpellChecker {
public:
	SpellChecker() : serial(++made) {}
	virtual ~SpellChecker() = default;

	// Tells checkers apart for those that keep what one answered, even one
	// made where a gone one was.
	unsigned Serial() const { return serial; }

	// The tag of an installed dictionary for a language ("en-US", "en_US"
	// or "en"), or empty when none is installed for it.
	virtual std::string DictionaryFor(const std::string& language) = 0;
	// Whether the word (UTF-8) is spelled right in the dictionary, the
	// user's personal word list included.
	virtual bool Check(const std::string& dictionary, const std::string& word) = 0;
	// At most `most` suggestions for a misspelled word, best first.
	virtual std::vector<std::string> Suggest(const std::string& dictionary, const std::string& word, size_t most) = 0;
	// Adds the word to the user's personal word list for the dictionary,
	// kept from one run to the next.
	virtual void AddToPersonal(const std::string& dictionary, const std::string& word) = 0;

private:
	static inline std::atomic<unsigned> made{0};
	unsigned serial;
};
