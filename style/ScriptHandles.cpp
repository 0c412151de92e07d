#include "ScriptHandles.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

struct Table {
	std::mutex mutex;
	long nextNumber = 1;
	std::unordered_map<const StyleScriptable*, long> numbers;
	std::unordered_map<long, StyleScriptable*> objects;
	// Most objects never get a handle; while none has one, dying takes no lock.
	std::atomic<size_t> registered{0};
};

Table& TheTable()
{
	// Never destroyed: objects may still die during exit.
	static Table* table = new Table;
	return *table;
}

}  // namespace

long ScriptHandles::NumberOf(const StyleScriptable* object)
{
	Table& table = TheTable();
	std::lock_guard<std::mutex> lock(table.mutex);
	auto [it, added] = table.numbers.try_emplace(object, table.nextNumber);
	if (added) {
		table.objects.emplace(table.nextNumber, const_cast<StyleScriptable*>(object));
		++table.nextNumber;
		table.registered.fetch_add(1, std::memory_order_relaxed);
	}
	return it->second;
}

StyleScriptable* ScriptHandles::Find(long number)
{
	Table& table = TheTable();
	std::lock_guard<std::mutex> lock(table.mutex);
	auto it = table.objects.find(number);
	return it == table.objects.end() ? nullptr : it->second;
}

void ScriptHandles::Forget(const StyleScriptable* object)
{
	Table& table = TheTable();
	// An object with a handle got it before it reached the thread it dies on,
	// so that thread sees the count raised.
	if (table.registered.load(std::memory_order_relaxed) == 0)
		return;
	std::lock_guard<std::mutex> lock(table.mutex);
	auto it = table.numbers.find(object);
	if (it == table.numbers.end())
		return;
	table.objects.erase(it->second);
	table.numbers.erase(it);
	table.registered.fetch_sub(1, std::memory_order_relaxed);
}
