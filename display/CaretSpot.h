#pragma once

class Glyph;

// Where the caret lands when it moves into a glyph or to a byte offset of
// a text node; the caret selections are made from it.
//  - AtCharacter: inside a word, before the byte offset within that word;
//  - BetweenGlyphs: between before and after (either may be null), with
//    the flag telling which side the caret leans to;
//  - BetweenWords: on a run of collapsible space;
//  - None: no caret can stand there.
struct CaretSpot {
	enum Kind { None, AtCharacter, BetweenGlyphs, BetweenWords };

	Kind kind = None;
	Glyph* before = nullptr;
	Glyph* after = nullptr;
	// The word (AtCharacter) or the space (BetweenWords).
	Glyph* glyph = nullptr;
	int offsetInGlyph = 0;
	bool flag = false;

	static CaretSpot Between(Glyph* before, Glyph* after, bool flag)
	{
		CaretSpot spot;
		spot.kind = BetweenGlyphs;
		spot.before = before;
		spot.after = after;
		spot.flag = flag;
		return spot;
	}
	static CaretSpot InWord(Glyph* word, int offset)
	{
		CaretSpot spot;
		spot.kind = AtCharacter;
		spot.glyph = word;
		spot.offsetInGlyph = offset;
		return spot;
	}
	static CaretSpot OnSpace(Glyph* space)
	{
		CaretSpot spot;
		spot.kind = BetweenWords;
		spot.glyph = space;
		return spot;
	}
};
