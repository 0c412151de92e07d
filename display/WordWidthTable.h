#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Widths of words in one face, found by the bytes of the word asked for:
// open addressing over a table of hashes, with the words' bytes kept end
// to end in one buffer. A look-up builds nothing, and a word measured
// costs its bytes and sixteen bytes more, not a string and a list node.
class WordWidthTable {
public:
	// The width kept for the word, or -1.
	int Find(std::string_view word, uint64_t hash) const;
	void Add(std::string_view word, uint64_t hash, int width);
	size_t Size() const { return count; }
	size_t Bytes() const { return bytes.size(); }
	void Clear();

	static uint64_t Hash(std::string_view word);

private:
	struct Slot {
		uint32_t hashBits = 0;  // the hash's upper half; 0 marks an empty slot
		uint32_t offset = 0;
		uint32_t length = 0;
		int32_t width = 0;
	};
	static uint32_t HashBits(uint64_t hash) { return (uint32_t) (hash >> 32) | 1u; }
	void Grow();

	std::vector<Slot> slots;
	std::string bytes;
	size_t count = 0;
};
