/*
 * Keeps a run of bytes in a DOM text as a start and a length, so the place outlives the glyphs it
 * was taken from. The glyph forms read offsets from GlyphRef and end in the three-argument Set,
 * which stores them unchecked. After each edit of a text, the matching Adjust method shifts or
 * shrinks the run; edits of other texts are ignored.
 */
#include "TextSpan.h"

#include "GlyphRef.h"
#include "display/TextDisplayNode.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

TextSpan::TextSpan(const GlyphRef& glyph)
{
	Set(glyph);
}

TextSpan::TextSpan(const GlyphRef& first, const GlyphRef& last)
{
	if (first.GetTextNode() != last.GetTextNode() || !first.IsValid() || !last.IsValid())
		throw InternalException("TextSpan ctor: glyphs are not in the same Text.");
	Set(first, last);
}

void TextSpan::Set(Text* newText, unsigned long newStart, unsigned long newLength)
{
	text = newText;
	start = newStart;
	length = newLength;
}

void TextSpan::Set(const GlyphRef& glyph)
{
	Set(glyph.GetTextNode()->GetText(), (unsigned long) glyph.StartOffset(),
	    (unsigned long) (glyph.EndOffset() - glyph.StartOffset()));
}

void TextSpan::Set(const GlyphRef& first, const GlyphRef& last)
{
	if (first.GetTextNode() != last.GetTextNode() || !first.IsValid() || !last.IsValid())
		throw InternalException("TextSpan::Set: glyphs are not in the same Text.");
	unsigned long from = (unsigned long) first.StartOffset();
	Set(first.GetTextNode()->GetText(), from, (unsigned long) last.EndOffset() - from);
}

bool TextSpan::IsJustBefore(const TextSpan& other) const
{
	return text == other.text && EndOffset() == other.start;
}

void TextSpan::Append(const TextSpan& other)
{
	if (other.text != text)
		throw InternalException("TextSpan::Append: Not the same Text.");
	if (other.start != EndOffset())
		throw InternalException("TextSpan::Append: Other span is not just after this one.");
	length += other.length;
}

void TextSpan::AdjustForInsert(Text* changed, unsigned long offset, unsigned long count)
{
	if (changed != text)
		return;
	// Both comparisons are strict. For a span from 10 to 15, three bytes inserted at 12 make the
	// length 8, at 15 change nothing, and at 10 move the start to 13.
	if (start < offset) {
		if (offset < EndOffset())
			length += count;
	}
	else
		start += count;
}

void TextSpan::AdjustForDelete(Text* changed, unsigned long offset, unsigned long count)
{
	if (changed != text)
		return;
	if (offset < start) {
		// A deletion that reaches into the span takes its head too; moving
		// back by the whole count would put the start before the deletion.
		if (offset + count > start) {
			// For a span from 10 to 15, deleting 4 bytes at 8 removes 10 and 11 from it: the
			// length becomes 3 and the start 8. The deleted end is capped at the span's own, so a
			// longer deletion leaves length 0 rather than wrapping the unsigned value.
			unsigned long end = EndOffset();
			unsigned long deletedEnd = offset + count < end ? offset + count : end;
			length -= deletedEnd - start;
			start = offset;
		}
		else
			start -= count;
		return;
	}
	if (offset >= EndOffset())
		return;
	// The deletion starts inside the span, so the start stays. One running past the end keeps only
	// the bytes before it: with start 10 and length 5, deleting 9 at 13 leaves 3.
	unsigned long into = offset - start;
	if (length < into + count)
		length = into;
	else
		length -= count;
}
