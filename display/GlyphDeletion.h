#pragma once

// The bytes that deleting next to a glyph removes from its node's text: a
// count of 1 means one whole UTF-8 character starting at offset. The
// editing actions are built from it.
struct GlyphDeletion {
	int offset;
	int count;

	bool operator==(const GlyphDeletion& other) const { return offset == other.offset && count == other.count; }
};
