/*
 * Cuts a text into the byte ranges that are worth a spelling check. Find splits it at ASCII blanks
 * and drops whole chunks that look like addresses; FindInChunk walks the rest, with KindAt
 * classing one character at a time and telling how many bytes to step. Ranges come out in text
 * order and do not overlap.
 */
#include "SpellWords.h"

#include <cstring>
#include <string_view>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

bool IsBlank(unsigned char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The UTF-8 sequences of typographic punctuation and spaces that end a
// word like ASCII punctuation does.
bool IsPunctuationSequence(string_slice text, unsigned at, unsigned* length)
{
	static const char* const marks[] = {
		"\u2018", "\u201c", "\u201d", "\u2013", "\u2014", "\u2026", "\u00a0", "\u00ab", "\u00bb",
		"\u2039", "\u203a", "\u201e", "\u00bf", "\u00a1", "\u2022", "\u00b7", "\u2009", "\u202f",
	};
	for (const char* mark : marks) {
		size_t size = strlen(mark);
		// The size test comes first, so that the comparison stays within the text when a sequence
		// is cut short at its end.
		if (at + size <= text.length() && memcmp(text.begin() + at, mark, size) == 0) {
			*length = (unsigned) size;
			return true;
		}
	}
	return false;
}

bool IsApostrophe(string_slice text, unsigned at, unsigned* length)
{
	if (text.begin()[at] == '\'') {
		*length = 1;
		return true;
	}
	if (at + 3 <= text.length() && memcmp(text.begin() + at, "\u2019", 3) == 0) {
		*length = 3;
		return true;
	}
	return false;
}

enum Kind { Letter, Apostrophe, Digit, Other };

Kind KindAt(string_slice text, unsigned at, unsigned* length)
{
	unsigned char c = (unsigned char) text.begin()[at];
	*length = 1;
	if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
		return Letter;
	if ((c >= '0' && c <= '9') || c == '_')
		return Digit;
	// Asked before the ASCII test below, which would class ' as Other and end the word inside
	// "don't".
	if (IsApostrophe(text, at, length))
		return Apostrophe;
	if (c < 0x80)
		return Other;
	if (IsPunctuationSequence(text, at, length))
		return Other;
	// Any other character beyond ASCII counts as a letter.
	unsigned size = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
	*length = at + size <= text.length() ? size : (unsigned) text.length() - at;
	return Letter;
}

bool HoldsAddress(string_slice chunk)
{
	std::string_view view(chunk.begin(), chunk.length());
	// The last two count only at the chunk's start; substr gives what there is of a shorter chunk.
	return view.find("://") != std::string_view::npos || view.find('@') != std::string_view::npos ||
	       view.substr(0, 4) == "www." || view.substr(0, 7) == "mailto:";
}

void FindInChunk(string_slice text, unsigned from, unsigned to, std::vector<SpellWords::Range>& words)
{
	unsigned at = from;
	while (at < to) {
		unsigned length = 0;
		Kind kind = KindAt(text, at, &length);
		if (kind != Letter && kind != Digit) {
			at += length;
			continue;
		}
		// A run of letters, digits and inner apostrophes.
		unsigned start = at;
		unsigned end = at;
		bool digits = false;
		// In "don't" the t after the apostrophe carries the run on to {0, 5}; in "dogs'" nothing
		// follows, so the range stops at {0, 4}.
		while (at < to) {
			Kind next = KindAt(text, at, &length);
			if (next == Letter || next == Digit) {
				digits = digits || next == Digit;
				at += length;
				end = at;
			}
			else if (next == Apostrophe && at + length < to) {
				unsigned afterLength = 0;
				if (KindAt(text, at + length, &afterLength) != Letter)
					break;
				at += length;
			}
			else
				break;
		}
		// One digit spoils the whole run: "mp3" gives no range, not even "mp".
		if (!digits && end > start)
			words.push_back({start, end});
		at = end > at ? end : at;
		if (at == start)
			++at;
	}
}

}  // namespace

std::vector<SpellWords::Range> SpellWords::Find(string_slice text)
{
	std::vector<Range> words;
	unsigned length = (unsigned) text.length();
	unsigned at = 0;
	while (at < length) {
		while (at < length && IsBlank((unsigned char) text.begin()[at]))
			++at;
		unsigned start = at;
		while (at < length && !IsBlank((unsigned char) text.begin()[at]))
			++at;
		// Offsets stay those of the whole text: "go a@b on" gives {0, 2} and {7, 9}.
		if (at > start && !HoldsAddress(text.substr(start, at - start)))
			FindInChunk(text, start, at, words);
	}
	return words;
}
