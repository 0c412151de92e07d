/*
 * Keeps entries in a list ordered by use, with a hash index over it. Find moves a hit to the
 * front; on a miss in a full cache it drops the entry at the back before adding a new one.
 */
#include "ShapedTextCache.h"

#include <cairo.h>
#include <glib-object.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

ShapedTextCache& ShapedTextCache::ForThread()
{
	thread_local ShapedTextCache cache;
	return cache;
}

ShapedTextCache::~ShapedTextCache()
{
	for (Entry& entry : entries)
		Release(entry);
}

void ShapedTextCache::Release(Entry& entry)
{
	if (entry.font)
		cairo_scaled_font_destroy(entry.font);
	entry.font = nullptr;
	if (entry.layout)
		g_object_unref(entry.layout);
	entry.layout = nullptr;
}

ShapedTextCache::Entry& ShapedTextCache::Find(uint64_t face, string_slice text)
{
	std::string_view bytes(text.begin() ? text.begin() : "", text.length());
	// A text is usually measured and then drawn: the entry found last is
	// the first one and needs no hashing.
	if (!entries.empty() && entries.front().face == face && entries.front().text == bytes)
		return entries.front();
	auto found = index.find(Key{face, bytes});
	if (found != index.end()) {
		// Splicing relinks the node without copying it, so the iterator held by the index stays
		// valid.
		entries.splice(entries.begin(), entries, found->second);
		return *found->second;
	}
	if (entries.size() >= capacity) {
		Entry& oldest = entries.back();
		// Has to come before pop_back, because the index key is a view of this entry's text.
		index.erase(Key{oldest.face, oldest.text});
		Release(oldest);
		entries.pop_back();
	}
	entries.emplace_front();
	entries.front().face = face;
	entries.front().text.assign(bytes);
	// The key views the entry's own copy, since the caller's bytes may not last as long as the
	// entry.
	index.emplace(Key{face, entries.front().text}, entries.begin());
	return entries.front();
}
