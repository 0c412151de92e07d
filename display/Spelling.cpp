/*
 * Answers spelling questions from the platform's checker and keeps the answers in one set of
 * caches under a mutex. DictionaryFor turns a language into a dictionary, which IsMisspelled takes
 * with a word; both first let Follow empty caches that belong to another checker. AddToDictionary
 * and Ignore change the shared state, then move the generation, which makes SpellMarks ask again.
 */
#include "Spelling.h"

#include "app/BMessage.h"
#include "app/MessageCode.h"
#include "app/Platform.h"
#include "app/Window.h"

#include <cstdlib>
#include <mutex>
#include <set>
#include <unordered_map>

[[maybe_unused]] static constexpr bool useAssertions = true;

std::atomic<unsigned> Spelling::generation{1};

namespace {

// What every window shares, under one lock. The caches belong to one
// checker: a new platform (in tests) starts them afresh.
struct SharedState {
	std::mutex mutex;
	unsigned checker = 0;
	std::string preferred;
	std::unordered_map<std::string, std::string> dictionaries;
	// Keyed by dictionary, newline and word; true means spelled right, the reverse of what
	// IsMisspelled returns.
	std::unordered_map<std::string, bool> verdicts;
	std::set<std::string> ignored;

	// With the lock held.
	void Follow(SpellChecker* current)
	{
		if (current->Serial() == checker)
			return;
		checker = current->Serial();
		// The preferred language is kept, since it is the user's setting and no answer of the
		// checker.
		dictionaries.clear();
		verdicts.clear();
		ignored.clear();
	}
};

SharedState& Shared()
{
	// Never deleted, so it can still be used while static objects are destroyed at exit.
	static SharedState* state = new SharedState();
	return *state;
}

std::string DesktopLocale()
{
	for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
		const char* value = getenv(name);
		if (value && *value)
			return value;
	}
	return std::string();
}

}  // namespace

SpellChecker* Spelling::Checker()
{
	return Platform::IsInstalled() ? Platform::Current().GetSpellChecker() : nullptr;
}

void Spelling::SetPreferredLanguage(const std::string& language)
{
	SharedState& state = Shared();
	std::lock_guard<std::mutex> guard(state.mutex);
	if (state.preferred == language)
		return;
	state.preferred = language;
	// Verdicts stay: their keys name the dictionary, so a new choice cannot make them wrong.
	state.dictionaries.clear();
}

std::string Spelling::DictionaryFor(const std::string& language)
{
	SpellChecker* checker = Checker();
	if (!checker)
		return std::string();
	SharedState& state = Shared();
	std::string preferred;
	{
		std::lock_guard<std::mutex> guard(state.mutex);
		state.Follow(checker);
		auto known = state.dictionaries.find(language);
		if (known != state.dictionaries.end())
			return known->second;
		preferred = state.preferred;
	}
	std::string found = checker->DictionaryFor(language);
	if (found.empty())
		found = checker->DictionaryFor(preferred);
	if (found.empty())
		found = checker->DictionaryFor(DesktopLocale());
	// The C locale's messages are English.
	if (found.empty())
		found = checker->DictionaryFor("en_US");
	std::lock_guard<std::mutex> guard(state.mutex);
	// Stored under the language asked for, even after a fallback: without a French dictionary,
	// "fr" may map to the preferred one. An empty result is stored too and spares the next search.
	state.dictionaries[language] = found;
	return found;
}

bool Spelling::IsMisspelled(const std::string& dictionary, const std::string& word)
{
	SpellChecker* checker = Checker();
	if (!checker || dictionary.empty() || word.empty())
		return false;
	SharedState& state = Shared();
	std::string key = dictionary + '\n' + word;
	{
		std::lock_guard<std::mutex> guard(state.mutex);
		state.Follow(checker);
		// Comes before the cached verdicts, so a word ignored after it was found wrong is no
		// longer reported.
		if (state.ignored.count(word))
			return false;
		auto known = state.verdicts.find(key);
		if (known != state.verdicts.end())
			return !known->second;
	}
	bool right = checker->Check(dictionary, word);
	std::lock_guard<std::mutex> guard(state.mutex);
	state.verdicts[key] = right;
	return !right;
}

std::vector<std::string> Spelling::Suggestions(const std::string& dictionary, const std::string& word)
{
	SpellChecker* checker = Checker();
	if (!checker || dictionary.empty())
		return {};
	return checker->Suggest(dictionary, word, mostSuggestions);
}

void Spelling::AddToDictionary(const std::string& dictionary, const std::string& word)
{
	SpellChecker* checker = Checker();
	if (!checker || dictionary.empty() || word.empty())
		return;
	checker->AddToPersonal(dictionary, word);
	{
		SharedState& state = Shared();
		std::lock_guard<std::mutex> guard(state.mutex);
		state.Follow(checker);
		// Overwrites a stored false, which would otherwise outlive the addition.
		state.verdicts[dictionary + '\n' + word] = true;
	}
	VerdictsChanged();
}

void Spelling::Ignore(const std::string& word)
{
	SpellChecker* checker = Checker();
	if (!checker || word.empty())
		return;
	{
		SharedState& state = Shared();
		std::lock_guard<std::mutex> guard(state.mutex);
		state.Follow(checker);
		state.ignored.insert(word);
	}
	VerdictsChanged();
}

void Spelling::VerdictsChanged()
{
	// Moved after the caches changed and before the messages go, so a window that draws on one
	// finds its marks out of date.
	generation.fetch_add(1, std::memory_order_acq_rel);
	for (Window* window : Window::AllWindows())
		Window::PostIfOpen(window, BMessage(MessageCode("Spl!")));
}
