/*
 * Keeps word widths in a slot table probed one slot at a time, with the words' bytes in a shared
 * buffer. Find and Add start at the low bits of the same hash and walk to the first empty slot.
 * Add does not look for the word first, so callers should ask Find before it.
 */
#include "WordWidthTable.h"

#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

uint64_t WordWidthTable::Hash(std::string_view word)
{
	// FNV-1a, eight bytes at a time, then mixed: words are short.
	uint64_t hash = 0xcbf29ce484222325ull ^ word.size();
	const char* p = word.data();
	size_t left = word.size();
	while (left >= 8) {
		uint64_t chunk;
		memcpy(&chunk, p, 8);
		hash = (hash ^ chunk) * 0x100000001b3ull;
		hash ^= hash >> 29;
		p += 8;
		left -= 8;
	}
	// The last one to seven bytes are padded with zeros; the length mixed in at the start tells
	// such a word from one that really ends in zero bytes.
	uint64_t tail = 0;
	if (left > 0)
		memcpy(&tail, p, left);
	hash = (hash ^ tail) * 0x100000001b3ull;
	hash ^= hash >> 32;
	hash *= 0xd6e8feb86659fd93ull;
	hash ^= hash >> 32;
	return hash;
}

int WordWidthTable::Find(std::string_view word, uint64_t hash) const
{
	if (slots.empty())
		return -1;
	// The slot count is a power of two, so the mask wraps the last slot to the first. The walk
	// ends because at least half the slots are empty.
	size_t mask = slots.size() - 1;
	uint32_t bits = HashBits(hash);
	for (size_t i = (size_t) hash & mask;; i = (i + 1) & mask) {
		const Slot& slot = slots[i];
		if (slot.hashBits == 0)
			return -1;
		if (slot.hashBits == bits && slot.length == word.size() &&
		    (word.empty() || memcmp(bytes.data() + slot.offset, word.data(), word.size()) == 0))
			return slot.width;
	}
}

void WordWidthTable::Add(std::string_view word, uint64_t hash, int width)
{
	// At most half full, so that probes stay short.
	if ((count + 1) * 2 > slots.size())
		Grow();
	size_t mask = slots.size() - 1;
	size_t i = (size_t) hash & mask;
	while (slots[i].hashBits != 0)
		i = (i + 1) & mask;
	slots[i] = Slot{HashBits(hash), (uint32_t) bytes.size(), (uint32_t) word.size(), width};
	bytes.append(word);
	++count;
}

// Slots keep only part of the hash, so each place is worked out again from the word's bytes, whose
// offsets stay as they are. With 1024 slots, the 513th word brings the table to 2048.
void WordWidthTable::Grow()
{
	std::vector<Slot> old = std::move(slots);
	slots.assign(old.empty() ? 1024 : old.size() * 2, Slot());
	size_t mask = slots.size() - 1;
	for (const Slot& slot : old) {
		if (slot.hashBits == 0)
			continue;
		uint64_t hash = Hash(std::string_view(bytes.data() + slot.offset, slot.length));
		size_t i = (size_t) hash & mask;
		while (slots[i].hashBits != 0)
			i = (i + 1) & mask;
		slots[i] = slot;
	}
}

void WordWidthTable::Clear()
{
	slots.clear();
	bytes.clear();
	count = 0;
}
