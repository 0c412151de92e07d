#include "NodeNames.h"

#include <mutex>
#include <string>
#include <unordered_map>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

struct Table {
	std::mutex mutex;
	// Node-based: an entry's key and value never move.
	std::unordered_map<std::string, string_slice> names;
};

// Never destroyed: elements may die during exit, after every static object.
Table& Names()
{
	static Table* table = new Table;
	return *table;
}

}  // namespace

const string_slice* NodeNames::Intern(string_slice name)
{
	Table& table = Names();
	std::lock_guard<std::mutex> lock(table.mutex);
	auto [entry, added] = table.names.try_emplace(std::string(name.begin(), name.length()));
	if (added)
		entry->second = string_slice(entry->first.data(), entry->first.data() + entry->first.size());
	return &entry->second;
}
