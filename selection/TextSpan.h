#pragma once

class GlyphRef;
class Text;

// A run of bytes in one DOM text: where a glyph range lies once the display
// nodes that showed it are gone. Kept up to date across edits by the
// Adjust operations; the text is not owned.
class TextSpan {
public:
	TextSpan() = default;
	TextSpan(Text* text, unsigned long start, unsigned long length) : text(text), start(start), length(length) {}
	// One glyph.
	explicit TextSpan(const GlyphRef& glyph);
	// From the start of the first glyph to the end of the last; both in the
	// same text.
	TextSpan(const GlyphRef& first, const GlyphRef& last);

	void Set(Text* newText, unsigned long newStart, unsigned long newLength);
	void Set(const GlyphRef& glyph);
	void Set(const GlyphRef& first, const GlyphRef& last);

	Text* GetText() const { return text; }
	unsigned long Start() const { return start; }
	unsigned long Length() const { return length; }
	unsigned long EndOffset() const { return start + length; }
	bool IsValid() const { return text != nullptr; }
	bool IsEmpty() const { return length == 0; }
	void Clear() { *this = TextSpan(); }
	// The other span begins in the same text where this one ends.
	bool IsJustBefore(const TextSpan& other) const;
	// Grows this span by the other, which must follow it directly.
	void Append(const TextSpan& other);

	// Follow an insertion or a deletion of count bytes at the offset of a
	// text: an insertion at the start moves the span, one at the end does
	// not grow it.
	void AdjustForInsert(Text* changed, unsigned long offset, unsigned long count);
	void AdjustForDelete(Text* changed, unsigned long offset, unsigned long count);

private:
	Text* text = nullptr;
	unsigned long start = 0;
	unsigned long length = 0;
};
