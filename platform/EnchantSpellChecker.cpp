/*
 * Picks an installed dictionary for a language and uses it to check words, suggest replacements
 * and extend the personal list. DictionaryFor yields the tag that the other calls take, and
 * Dictionary turns that tag into an open handle, requested once and kept until destruction. The
 * broker and both maps are shared under one mutex. The public overrides take it and the private
 * helpers don't, since locking it twice on one thread would deadlock.
 */
#include "EnchantSpellChecker.h"

#include <enchant.h>

#include <cctype>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

EnchantSpellChecker::~EnchantSpellChecker()
{
	if (!broker)
		return;
	// Dictionaries belong to the broker and must be freed before it; a null entry records a
	// request that failed.
	for (auto& entry : dictionaries) {
		if (entry.second)
			enchant_broker_free_dict(broker, entry.second);
	}
	enchant_broker_free(broker);
}

std::string EnchantSpellChecker::NormalizeTag(const std::string& language)
{
	std::string tag;
	bool region = false;
	for (char c : language) {
		// A locale's codeset and modifier name no dictionary.
		if (c == '.' || c == '@')
			break;
		if (c == '-' || c == '_') {
			region = true;
			tag += '_';
			continue;
		}
		// Lower case up to the first separator, upper case after it: "EN-gb.UTF-8" becomes
		// "en_GB".
		tag += region ? (char) toupper((unsigned char) c) : (char) tolower((unsigned char) c);
	}
	return tag;
}

EnchantBroker* EnchantSpellChecker::Broker()
{
	if (!broker)
		broker = enchant_broker_init();
	return broker;
}

bool EnchantSpellChecker::Exists(const std::string& tag)
{
	return !tag.empty() && Broker() && enchant_broker_dict_exists(broker, tag.c_str()) != 0;
}

namespace {

void CollectTag(const char* const tag, const char* const, const char* const, const char* const, void* data)
{
	static_cast<std::vector<std::string>*>(data)->push_back(tag);
}

}  // namespace

std::string EnchantSpellChecker::DictionaryFor(const std::string& language)
{
	std::string tag = NormalizeTag(language);
	// The C and POSIX locales name no language; "C.UTF-8" also arrives here as "c".
	if (tag.empty() || tag == "c" || tag == "posix")
		return std::string();
	std::lock_guard<std::mutex> guard(mutex);
	auto known = resolved.find(tag);
	if (known != resolved.end())
		return known->second;
	std::string found;
	std::string base = tag.substr(0, tag.find('_'));
	if (Exists(tag))
		found = tag;
	else if (Exists(base))
		found = base;
	else if (Broker()) {
		// "en" finds an installed regional dictionary: "en_US" first.
		std::vector<std::string> tags;
		enchant_broker_list_dicts(broker, CollectTag, &tags);
		std::string preferred = base + "_";
		// Doubles the language as its own region, so "de" prefers "de_DE".
		for (char c : base)
			preferred += (char) toupper((unsigned char) c);
		for (const std::string& each : tags) {
			if (each.compare(0, base.size() + 1, base + "_") != 0)
				continue;
			// The first regional match stands until a preferred one replaces it: "de_AT" then
			// "de_DE" ends with "de_DE".
			if (found.empty() || each == preferred || (base == "en" && each == "en_US"))
				found = each;
		}
	}
	// An empty result is remembered too, so a dictionary installed later isn't noticed for this
	// tag by the same object.
	resolved[tag] = found;
	return found;
}

EnchantDict* EnchantSpellChecker::Dictionary(const std::string& tag)
{
	auto known = dictionaries.find(tag);
	if (known != dictionaries.end())
		return known->second;
	EnchantDict* dictionary = Broker() ? enchant_broker_request_dict(broker, tag.c_str()) : nullptr;
	// Null is stored as well, which keeps a failing request from being repeated for every word.
	dictionaries[tag] = dictionary;
	return dictionary;
}

bool EnchantSpellChecker::Check(const std::string& dictionary, const std::string& word)
{
	std::lock_guard<std::mutex> guard(mutex);
	EnchantDict* dict = Dictionary(dictionary);
	// Without the dictionary, or when it fails, nothing is marked.
	return !dict || enchant_dict_check(dict, word.data(), (ssize_t) word.size()) <= 0;
}

std::vector<std::string> EnchantSpellChecker::Suggest(const std::string& dictionary, const std::string& word,
                                                      size_t most)
{
	std::vector<std::string> suggestions;
	std::lock_guard<std::mutex> guard(mutex);
	EnchantDict* dict = Dictionary(dictionary);
	if (!dict)
		return suggestions;
	size_t count = 0;
	char** list = enchant_dict_suggest(dict, word.data(), (ssize_t) word.size(), &count);
	for (size_t i = 0; i < count && suggestions.size() < most; ++i)
		suggestions.emplace_back(list[i]);
	// The strings were copied, so the whole list can go, including those beyond most.
	if (list)
		enchant_dict_free_string_list(dict, list);
	return suggestions;
}

void EnchantSpellChecker::AddToPersonal(const std::string& dictionary, const std::string& word)
{
	std::lock_guard<std::mutex> guard(mutex);
	if (EnchantDict* dict = Dictionary(dictionary))
		enchant_dict_add(dict, word.data(), (ssize_t) word.size());
}
