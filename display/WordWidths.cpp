#include "WordWidths.h"

#include "app/Font.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Looks words up by their bytes in place: no string is built for a word
// already measured.
struct WordHash {
	using is_transparent = void;
	size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
};

struct FaceTable {
	// Held so that the face's address names no other face while cached.
	std::shared_ptr<const FontFace> face;
	std::unordered_map<std::string, int, WordHash, std::equal_to<>> widths;
};

thread_local std::unordered_map<const FontFace*, FaceTable> tables;

}  // namespace

int WordWidths::Measure(Font* font, string_slice word)
{
	FaceTable& table = tables[font->NativeFont()];
	if (!table.face)
		table.face = font->NativeFace();
	std::string_view key(word.begin(), word.length());
	auto found = table.widths.find(key);
	if (found != table.widths.end())
		return found->second;
	int width = font->WidthOf(word);
	if (table.widths.size() >= maxEntriesPerFace)
		table.widths.clear();
	table.widths.emplace(std::string(key), width);
	return width;
}
