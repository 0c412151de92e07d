#include "TextSearch.h"

#include "TextLeaves.h"

#include "display/BlockableDisplayNode.h"
#include "display/Glyph.h"
#include "display/InlineableDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

static bool IsBlank(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

static char Lower(char c)
{
	return (c >= 'A' && c <= 'Z') ? (char) (c - 'A' + 'a') : c;
}

// The display of a text of the document, as against the generated text of
// a template, a value or a placeholder, which shows a text of its own.
static bool ShowsDocumentText(TextDisplayNode* node)
{
	Text* text = node->GetText();
	return text && text->GetChangeClient() == node && text->ParentNode() != nullptr;
}

TextSearch::TextSearch(DisplayNode* root)
{
	if (!root)
		return;
	Read(TextLeaves::Collect(root));
}

bool TextSearch::IsSpaceGlyph(Glyph* glyph)
{
	// Spaces, tabs and line breaks all count as white space.
	return glyph->IsWhitespace();
}

void TextSearch::Read(const std::vector<TextLeaves::Leaf>& leaves)
{
	// Each text costs a few fetches from memory (its display node, its DOM
	// text, the characters), one depending on the other: they are asked
	// for some texts ahead, so that many are under way at once.
	constexpr size_t nodesAhead = 32, textsAhead = 16;
	const size_t count = leaves.size();
	pieces.reserve(count);
	// The shown text so far; shown itself has room beyond it.
	size_t length = 0;
	for (size_t i = 0; i < count; ++i) {
		if (i + nodesAhead < count)
			__builtin_prefetch(leaves[i + nodesAhead].node);
		if (i + textsAhead < count)
			__builtin_prefetch(leaves[i + textsAhead].node->GetText());
		TextDisplayNode* textNode = leaves[i].node;
		if (!ShowsDocumentText(textNode))
			continue;
		DisplayNode* block = leaves[i].block;
		if (block != currentBlock) {
			// A block's end: no match runs on into the next one.
			if (length > 0 && shown[length - 1] == ' ')
				shown[length - 1] = '\n';
			else if (length > 0 && shown[length - 1] != '\n') {
				MakeRoom(length + 1);
				shown[length++] = '\n';
			}
			currentBlock = block;
		}
		Text* text = textNode->GetText();
		String data = text->Data();
		size_t before = length;
		// The glyphs split the text into words and runs of white space, so
		// collapsing the text's own white space gives what they show; the
		// glyphs are gone over again only for the matches.
		length = AddCharacters(length, std::string_view(data.data(), data.length()));
		if (length > before)
			pieces.push_back({before, textNode, text});
	}
	shown.resize(length);
}

void TextSearch::MakeRoom(size_t size)
{
	// Grown by doubling: resizing for each text would clear it each time.
	if (shown.size() < size)
		shown.resize(std::max({size, 2 * shown.size(), (size_t) 4096}));
}

// The bytes of a word of eight that equal c have their top bit set, and
// no other bit is.
static uint64_t BytesEqual(uint64_t eight, unsigned char c)
{
	constexpr uint64_t low7 = 0x7f7f7f7f7f7f7f7full;
	uint64_t x = eight ^ (0x0101010101010101ull * c);
	return ~(((x & low7) + low7) | x | low7);
}

size_t TextSearch::AddCharacters(size_t length, std::string_view characters)
{
	// This runs over every character of the page. Most of it is words with
	// one blank between them, shown as they stand: eight bytes at a time
	// are copied whole when none of them is a tab or a line end, no two
	// blanks meet and none follows a blank already shown.
	MakeRoom(length + characters.size());
	char* out = shown.data() + length;
	char last = length > 0 ? shown[length - 1] : '\n';
	const char* in = characters.data();
	const char* end = in + characters.size();
	while (in < end) {
		if (end - in >= 8) {
			uint64_t eight;
			memcpy(&eight, in, 8);
			uint64_t blanks = BytesEqual(eight, ' ');
			uint64_t others = BytesEqual(eight, '\t') | BytesEqual(eight, '\n') | BytesEqual(eight, '\r');
			bool afterBlank = in[0] == ' ' && (last == ' ' || last == '\n');
			if (!others && !(blanks & (blanks << 8)) && !afterBlank) {
				memcpy(out, in, 8);
				out += 8;
				in += 8;
				last = out[-1];
				continue;
			}
		}
		// One at a time until the next word of eight.
		const char* stop = std::min(end, in + 8);
		for (; in < stop; ++in) {
			char c = *in;
			if (!IsBlank(c))
				*out++ = last = c;
			else if (last != ' ' && last != '\n')
				*out++ = last = ' ';
		}
	}
	return (size_t) (out - shown.data());
}

template <typename Stop>
TextSearch::Step TextSearch::Replay(const Piece& piece, Stop stop) const
{
	Step step;
	step.position = piece.position;
	for (Glyph* glyph : piece.node->Glyphs()) {
		step.glyph = glyph;
		step.space = IsSpaceGlyph(glyph);
		auto length = (unsigned long) glyph->NumCharsInText();
		size_t added = length;
		if (step.space) {
			char before = step.position > 0 ? shown[step.position - 1] : '\n';
			added = (before != ' ' && before != '\n') ? 1 : 0;
		}
		if (stop(step, added, length))
			return step;
		step.position += added;
		step.offset += length;
	}
	step.glyph = nullptr;
	return step;
}

std::string TextSearch::Normalize(std::string_view typed)
{
	std::string needle;
	bool pendingSpace = false;
	for (char c : typed) {
		if (IsBlank(c)) {
			pendingSpace = true;
			continue;
		}
		if (pendingSpace && !needle.empty())
			needle += ' ';
		pendingSpace = false;
		needle += c;
	}
	// A trailing blank is looked for: it is what comes after a word.
	if (pendingSpace && !needle.empty())
		needle += ' ';
	if (IgnoresCase(needle))
		std::transform(needle.begin(), needle.end(), needle.begin(), Lower);
	return needle;
}

bool TextSearch::IgnoresCase(std::string_view needle)
{
	return std::none_of(needle.begin(), needle.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

const std::string& TextSearch::Haystack(std::string_view needle) const
{
	if (!IgnoresCase(needle))
		return shown;
	if (!haveFolded) {
		folded.resize(shown.size());
		std::transform(shown.begin(), shown.end(), folded.begin(), Lower);
		haveFolded = true;
	}
	return folded;
}

size_t TextSearch::FindForward(std::string_view needle, size_t from) const
{
	if (needle.empty() || from >= shown.size())
		return npos;
	return std::string_view(Haystack(needle)).find(needle, from);
}

size_t TextSearch::FindBackward(std::string_view needle, size_t before) const
{
	if (needle.empty() || before == 0)
		return npos;
	return std::string_view(Haystack(needle)).rfind(needle, before - 1);
}

int TextSearch::CountMatches(std::string_view needle) const
{
	int count = 0;
	for (size_t at = FindForward(needle, 0); at != npos; at = FindForward(needle, at + 1))
		count++;
	return count;
}

const TextSearch::Piece* TextSearch::PieceAt(size_t position) const
{
	auto after = std::upper_bound(pieces.begin(), pieces.end(), position,
	                              [](size_t value, const Piece& piece) { return value < piece.position; });
	if (after == pieces.begin())
		return nullptr;
	return &*std::prev(after);
}

GlyphRef TextSearch::GlyphAt(size_t position) const
{
	const Piece* piece = PieceAt(position);
	if (!piece)
		return GlyphRef();
	Step step =
		Replay(*piece, [&](const Step& at, size_t added, unsigned long) { return position < at.position + added; });
	return step.glyph ? GlyphRef(piece->node, step.glyph) : GlyphRef();
}

TextSearch::Place TextSearch::PlaceAt(size_t position) const
{
	const Piece* piece = PieceAt(position);
	if (!piece || position >= shown.size())
		return Place();
	Step step =
		Replay(*piece, [&](const Step& at, size_t added, unsigned long) { return position < at.position + added; });
	if (!step.glyph)
		return Place();
	// A word's characters are its text's; a run of blanks shows as one.
	unsigned long into = step.space ? 0 : (unsigned long) (position - step.position);
	return Place{piece->text, step.offset + into};
}

size_t TextSearch::PositionOf(Text* text, unsigned long offset) const
{
	for (auto piece = pieces.begin(); piece != pieces.end(); ++piece) {
		if (piece->text != text)
			continue;
		Step step = Replay(*piece, [&](const Step& at, size_t added, unsigned long length) {
			return added > 0 && offset < at.offset + length;
		});
		if (!step.glyph) {
			// Past the text's last shown character: where the next begins.
			auto next = std::next(piece);
			return next == pieces.end() ? shown.size() : next->position;
		}
		unsigned long into = offset > step.offset ? offset - step.offset : 0;
		return step.position + (step.space ? 0 : into);
	}
	return shown.size();
}
