#include "TextSearch.h"

#include "display/BlockableDisplayNode.h"
#include "display/Glyph.h"
#include "display/InlineableDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Text.h"

#include <algorithm>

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
	if (root)
		Walk(root);
}

void TextSearch::Walk(DisplayNode* node)
{
	if (auto* textNode = dynamic_cast<TextDisplayNode*>(node)) {
		if (!ShowsDocumentText(textNode))
			return;
		InlineableDisplayNode* run = textNode;
		DisplayNode* block = run->EnclosingLeafBlock();
		if (block != currentBlock) {
			// A block's end: no match runs on into the next one.
			if (!shown.empty() && shown.back() == ' ')
				shown.back() = '\n';
			else if (!shown.empty() && shown.back() != '\n')
				shown += '\n';
			currentBlock = block;
		}
		Text* text = textNode->GetText();
		String data = text->Data();
		unsigned long offset = 0;
		for (Glyph* glyph : textNode->Glyphs()) {
			auto length = (unsigned long) glyph->NumCharsInText();
			bool space = glyph->IsWhitespace() || glyph->IsLineBreak() || glyph->IsTab();
			size_t before = shown.size();
			if (offset + length <= data.length())
				AddCharacters(std::string_view(data.data() + offset, length), space);
			if (shown.size() > before)
				pieces.push_back({before, GlyphRef(textNode, glyph), text, offset, length, shown.size() - before});
			offset += length;
		}
		return;
	}
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling())
		Walk(child);
}

void TextSearch::AddCharacters(std::string_view characters, bool space)
{
	if (space) {
		if (!shown.empty() && shown.back() != ' ' && shown.back() != '\n')
			shown += ' ';
		return;
	}
	for (char c : characters) {
		if (IsBlank(c)) {
			if (!shown.empty() && shown.back() != ' ' && shown.back() != '\n')
				shown += ' ';
		}
		else
			shown += c;
	}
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
	return piece ? piece->glyph : GlyphRef();
}

TextSearch::Place TextSearch::PlaceAt(size_t position) const
{
	const Piece* piece = PieceAt(position);
	if (!piece || position >= shown.size())
		return Place();
	// A word's characters are its text's; a run of blanks shows as one.
	size_t into = std::min(position - piece->position, piece->shownLength - 1);
	if (piece->shownLength != piece->length)
		into = 0;
	return Place{piece->text, piece->offset + (unsigned long) into};
}

size_t TextSearch::PositionOf(Text* text, unsigned long offset) const
{
	bool seen = false;
	for (const Piece& piece : pieces) {
		if (piece.text == text) {
			seen = true;
			if (offset < piece.offset + piece.length) {
				size_t into = offset > piece.offset ? offset - piece.offset : 0;
				if (piece.shownLength != piece.length)
					into = 0;
				return piece.position + std::min(into, piece.shownLength - 1);
			}
		}
		else if (seen)
			return piece.position;
	}
	return shown.size();
}
