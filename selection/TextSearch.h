#pragma once

#include "GlyphRef.h"
#include "TextLeaves.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class DisplayNode;
class Glyph;
class TextDisplayNode;
class Text;

// The text of a document as its page shows it, for finding words in it:
// the document's own characters in document order, across inline
// elements, without the text a stylesheet generates (labels, quotes,
// placeholders), each run of white space one blank, and a line feed where
// one leaf block ends and the next begins, so that no match runs from one
// block into another. Every position maps back to the glyph that shows it.
// Made afresh for each search: glyphs live only until the next edit.
class TextSearch {
public:
	static constexpr size_t npos = std::string::npos;

	explicit TextSearch(DisplayNode* root);

	// What a typed search text looks for: its white space collapsed as the
	// page's is, and lower case unless it holds a capital.
	static std::string Normalize(std::string_view typed);
	// A search text with no capital letter ignores case.
	static bool IgnoresCase(std::string_view needle);

	const std::string& Shown() const { return shown; }
	// The first match starting at or after from, or the last one starting
	// before before; npos when there is none.
	size_t FindForward(std::string_view needle, size_t from) const;
	size_t FindBackward(std::string_view needle, size_t before) const;
	int CountMatches(std::string_view needle) const;
	// The glyph that shows the character at the position.
	GlyphRef GlyphAt(size_t position) const;
	// Where the page shows the byte at the offset of the text, or the first
	// shown character after it; the end of the shown text when none is.
	size_t PositionOf(Text* text, unsigned long offset) const;
	// The text and byte offset of the character shown at the position, the
	// way back to it after an edit; null text past the end.
	struct Place {
		Text* text = nullptr;
		unsigned long offset = 0;
	};
	Place PlaceAt(size_t position) const;

private:
	// The characters one shown text added, from position on.
	struct Piece {
		size_t position;
		TextDisplayNode* node;
		Text* text;
	};
	// The glyph of a piece at or after a position (at or after a byte
	// offset), found by going over the piece's glyphs again as the walk did.
	struct Step {
		Glyph* glyph = nullptr;
		size_t position = 0;
		unsigned long offset = 0;
		bool space = false;
	};
	const Piece* PieceAt(size_t position) const;
	template <typename Stop>
	Step Replay(const Piece& piece, Stop stop) const;
	static bool IsSpaceGlyph(Glyph* glyph);

	// The shown characters and the pieces of the texts.
	void Read(const std::vector<TextLeaves::Leaf>& leaves);
	// The characters added to the shown text of that length, with each
	// run of white space one blank; the new length.
	size_t AddCharacters(size_t length, std::string_view characters);
	void MakeRoom(size_t size);
	const std::string& Haystack(std::string_view needle) const;

	std::string shown;
	// The shown text in lower case, made when a search ignores case.
	mutable std::string folded;
	mutable bool haveFolded = false;
	std::vector<Piece> pieces;
	DisplayNode* currentBlock = nullptr;
};
