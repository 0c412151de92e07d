#include "WordWidths.h"

#include "WordWidthTable.h"
#include "app/Font.h"

#include <memory>
#include <string_view>
#include <unordered_map>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

struct FaceTable {
	// Held so that the face's address names no other face while cached.
	std::shared_ptr<const FontFace> face;
	WordWidthTable widths;
};

thread_local std::unordered_map<const FontFace*, FaceTable> tables;
// The table asked last: a text's words come one after another in its face.
thread_local const FontFace* lastFace = nullptr;
thread_local FaceTable* lastTable = nullptr;

}  // namespace

int WordWidths::Measure(Font* font, string_slice word)
{
	const FontFace* face = font->NativeFont();
	if (face != lastFace || !lastTable) {
		FaceTable& table = tables[face];
		if (!table.face)
			table.face = font->NativeFace();
		lastFace = face;
		lastTable = &table;
	}
	WordWidthTable& widths = lastTable->widths;
	std::string_view key(word.begin(), word.length());
	uint64_t hash = WordWidthTable::Hash(key);
	int width = widths.Find(key, hash);
	if (width >= 0)
		return width;
	width = font->WidthOf(word);
	if (widths.Size() >= maxEntriesPerFace || widths.Bytes() >= maxBytesPerFace)
		widths.Clear();
	widths.Add(key, hash, width);
	return width;
}
