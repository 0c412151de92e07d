#pragma once

#include "GlyphInfo.h"
#include "foundation/string_slice.h"

#include <vector>

class Font;
class Glyph;

// Breaks one leaf block's glyphs into lines: words and the punctuation
// touching them form unbreakable runs, lines break at whitespace, the
// first line is indented, finished lines are aligned or justified, and
// glyphs of different fonts on one line share a baseline.
class InlineLayoutContext {
public:
	enum Align { Left = 0, Right = 1, Center = 2, Justify = 3 };

	InlineLayoutContext(int width, int indent, string_slice align);

	void SetFont(Font* font);
	void SetLineHeight(int height);
	void AddGlyph(Glyph* glyph);
	void Finish();
	int WidthLeftInLine() const { return width - penX; }
	int TotalHeight() const { return totalHeight + lineHeight; }
	int MaxLineWidth() const { return maxLineWidth; }
	// The first line's baseline below the block's top, once that line is
	// finished.
	int FirstBaseline() const { return firstBaseline; }
	// Where each finished line ends, below the block's top, goes into the
	// list (emptied first), for page breaks that fall between lines.
	void KeepLineBottoms(std::vector<int>* bottoms);

	void FinishCurGlyphs();
	void FinishCurLine(bool last);
	void NewLine();

private:
	void JustifyLine();

	int penX;
	int lineTop = 0;
	int lineNumber = 0;
	int width;
	Align align = Left;
	Font* curFont = nullptr;
	int curFontLineHeight = 0;
	int curAscent = 0;
	bool started = false;
	bool lineHasContent = false;
	GlyphsList pendingRun;
	bool pendingIsWhitespace = true;
	int runWidth = 0;
	GlyphsList lineList;
	int lineHeight = 0;
	int lineAscent = 0;
	bool mixedHeights = false;
	int totalHeight = 0;
	int lineRight = 0;
	int maxLineWidth = 0;
	int firstBaseline = 0;
	std::vector<int>* lineBottoms = nullptr;
};
