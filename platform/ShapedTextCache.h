#pragma once

#include "foundation/string_slice.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct _cairo_scaled_font cairo_scaled_font_t;
typedef struct _PangoLayout PangoLayout;

// What shaping a text in one face gave, kept per thread: a view repeats its
// words on every frame, and shaping them again is most of what drawing text
// costs. Entries are made empty and filled by the face as it needs them; the
// least recently used go once the cache is full.
class ShapedTextCache {
public:
	// Laid out as cairo's glyphs are.
	struct Glyph {
		unsigned long index;
		double x;
		double y;
	};
	struct Entry {
		uint64_t face;
		std::string text;
		bool measured = false;
		float width = 0;
		// Shaped for drawing: most texts come out as one run of glyphs in
		// one font, placed from the left end of the baseline; the others
		// keep their layout, drawn from its first baseline (Pango units).
		bool shaped = false;
		cairo_scaled_font_t* font = nullptr;
		std::vector<Glyph> glyphs;
		PangoLayout* layout = nullptr;
		int baseline = 0;
		// A long text is measured and drawn in pieces: where each starts
		// (bytes) and its left end's distance from the text's (pixels).
		std::vector<std::pair<std::size_t, double>> pieces;
	};

	static constexpr std::size_t capacity = 8192;

	// The calling thread's cache.
	static ShapedTextCache& ForThread();

	ShapedTextCache() = default;
	~ShapedTextCache();
	ShapedTextCache(const ShapedTextCache&) = delete;
	ShapedTextCache& operator=(const ShapedTextCache&) = delete;

	// The entry of the text in the face, made empty when there was none. It
	// stays valid until the next call.
	Entry& Find(uint64_t face, string_slice text);
	std::size_t Size() const { return entries.size(); }
	// Bytes handed to the shaper on this thread so far.
	std::size_t ShapedBytes() const { return shapedBytes; }
	void CountShaped(std::size_t bytes) { shapedBytes += bytes; }

private:
	struct Key {
		uint64_t face;
		std::string_view text;
		bool operator==(const Key& other) const = default;
	};
	struct KeyHash {
		std::size_t operator()(const Key& key) const
		{
			return std::hash<std::string_view>()(key.text) ^ (std::hash<uint64_t>()(key.face) * 31);
		}
	};
	static void Release(Entry& entry);

	// Most recently used first.
	std::list<Entry> entries;
	std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index;
	std::size_t shapedBytes = 0;
};
