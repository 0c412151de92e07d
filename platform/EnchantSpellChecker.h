#pragma once

#include "app/SpellChecker.h"

#include <map>
#include <mutex>
#include <string>

typedef struct str_enchant_broker EnchantBroker;
typedef struct str_enchant_dict EnchantDict;

// Spelling through Enchant 2 and the dictionaries it finds (Hunspell's and
// any other installed provider's). The user's personal word lists are
// Enchant's own, in its configuration folder ($ENCHANT_CONFIG_DIR, else
// enchant/ in the XDG configuration folder), shared with the desktop's
// other programs. One lock serialises every call: the providers are not
// safe to call from several threads at once.
class EnchantSpellChecker : public SpellChecker {
public:
	EnchantSpellChecker() = default;
	~EnchantSpellChecker() override;
	EnchantSpellChecker(const EnchantSpellChecker&) = delete;
	EnchantSpellChecker& operator=(const EnchantSpellChecker&) = delete;

	std::string DictionaryFor(const std::string& language) override;
	bool Check(const std::string& dictionary, const std::string& word) override;
	std::vector<std::string> Suggest(const std::string& dictionary, const std::string& word, size_t most) override;
	void AddToPersonal(const std::string& dictionary, const std::string& word) override;

	// "en-us" and "en_US.UTF-8" as Enchant names them: "en_US".
	static std::string NormalizeTag(const std::string& language);

private:
	// Both with the lock held; made on first use.
	EnchantBroker* Broker();
	EnchantDict* Dictionary(const std::string& tag);
	bool Exists(const std::string& tag);

	std::mutex mutex;
	EnchantBroker* broker = nullptr;
	std::map<std::string, EnchantDict*> dictionaries;
	std::map<std::string, std::string> resolved;
};
