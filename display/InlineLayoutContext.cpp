/*
 * Glyphs gather in pendingRun while they stay of one kind, whitespace or not. When the kind
 * changes, FinishCurGlyphs moves the run onto the current line, after a call to NewLine if a word
 * run does not fit. NewLine closes the line through FinishCurLine, which shifts the glyphs for
 * baseline and alignment, and then moves lineTop down. SetFont must come before the first glyph,
 * because AddGlyph measures with curFont, and Finish must come last to flush the open run and
 * line.
 */
#include "InlineLayoutContext.h"

#include "Glyph.h"
#include "Tab.h"
#include "app/Font.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

InlineLayoutContext::InlineLayoutContext(int width, int indent, string_slice alignment) : penX(indent), width(width)
{
	if (alignment == "right")
		align = Right;
	else if (alignment == "center")
		align = Center;
	else if (alignment == "justify")
		align = Justify;
}

void InlineLayoutContext::SetFont(Font* font)
{
	curFont = font;
	SetLineHeight(font->LineHeight());
	curAscent = font->Ascent();
	lineAscent = std::max(lineAscent, curAscent);
}

void InlineLayoutContext::SetLineHeight(int height)
{
	if (height == curFontLineHeight)
		return;
	// A line height of zero means that no font has been set yet, so the first one does not count
	// as a mix.
	if (lineHeight != 0)
		mixedHeights = true;
	curFontLineHeight = height;
	lineHeight = std::max(lineHeight, height);
}

void InlineLayoutContext::AddGlyph(Glyph* glyph)
{
	bool whitespace = glyph->IsWhitespace();
	int glyphWidth = glyph->Width(curFont);
	// The break is placed on the line it ends, before NewLine moves lineTop and lineNumber on.
	if (glyph->IsLineBreak()) {
		FinishCurGlyphs();
		pendingIsWhitespace = true;
		glyph->SetPosition(penX, lineTop, lineNumber);
		NewLine();
		return;
	}
	if (glyph->IsTab()) {
		FinishCurGlyphs();
		pendingIsWhitespace = true;
		glyph->SetPosition(penX, lineTop, lineNumber);
		// Tab stops stand four spaces apart. With a space 5 wide they fall every 20, so a pen at
		// 33 moves 7 to reach 40, and a pen already at 40 moves a full 20.
		int stop = 4 * curFont->SpaceWidth();
		int tabWidth = stop > 0 ? stop - penX % stop : 0;
		static_cast<Tab*>(glyph)->SetWidth(tabWidth);
		penX += tabWidth;
		lineHasContent = true;
		return;
	}
	if (whitespace != pendingIsWhitespace) {
		FinishCurGlyphs();
		pendingIsWhitespace = whitespace;
	}
	if (whitespace) {
		// Whitespace gets its place here, at the start of its run, because FinishCurGlyphs sets
		// positions only for words.
		glyph->SetPosition(penX, lineTop, lineNumber);
		// Collapsible spaces take the room of the widest; spaces of pre
		// text the room of all of them.
		runWidth = glyph->IsPreSpace() ? runWidth + glyphWidth : std::max(runWidth, glyphWidth);
	}
	else
		runWidth += glyphWidth;
	pendingRun.push_back({glyph, glyphWidth, curAscent});
}

void InlineLayoutContext::FinishCurGlyphs()
{
	if (pendingIsWhitespace) {
		lineList.insert(lineList.end(), pendingRun.begin(), pendingRun.end());
		// The flag is still false only for the first run flushed, so whitespace that opens the
		// block takes no room.
		if (started)
			penX += runWidth;
	}
	else {
		// A run wider than a whole line is placed anyway and overflows.
		if (runWidth > WidthLeftInLine() && lineHasContent)
			NewLine();
		for (const GlyphInfo& info : pendingRun) {
			info.glyph->SetPosition(penX, lineTop, lineNumber);
			penX += info.width;
			lineList.push_back(info);
			// Only words move lineRight, so spaces at the end of a line do not count when it is
			// aligned.
			lineRight = penX;
		}
		lineHasContent = true;
	}
	pendingRun.clear();
	runWidth = 0;
	started = true;
}

void InlineLayoutContext::NewLine()
{
	// The line is closed first, since FinishCurLine still needs its lineTop and lineNumber for the
	// first baseline.
	FinishCurLine(false);
	penX = 0;
	lineTop += lineHeight;
	if (lineBottoms)
		lineBottoms->push_back(lineTop);
	lineNumber += 1;
	totalHeight += lineHeight;
	// The next line starts from the current font alone; a taller font on the line just closed must
	// not stretch it.
	lineHeight = curFontLineHeight;
	lineAscent = curAscent;
	mixedHeights = false;
	lineHasContent = false;
}

void InlineLayoutContext::FinishCurLine(bool last)
{
	// Glyphs were all placed at lineTop. With ascents of 12 and 8 on one line, the smaller glyph
	// moves down by 4 to share the baseline.
	if (mixedHeights) {
		for (const GlyphInfo& info : lineList)
			info.glyph->AdjustY(lineAscent - info.ascent);
		mixedHeights = false;
	}
	if (align == Right || align == Center) {
		int shift = width - lineRight;
		if (align == Center)
			shift /= 2;
		for (const GlyphInfo& info : lineList)
			info.glyph->AdjustX(shift);
	}
	else if (align == Justify && !last)
		JustifyLine();
	if (lineNumber == 0) {
		// Where the first glyph's baseline came to lie; a line without
		// glyphs stands on its font's ascent.
		firstBaseline =
			lineList.empty() ? lineAscent : lineList.front().glyph->GetY() - lineTop + lineList.front().ascent;
	}
	lineList.clear();
	maxLineWidth = std::max(maxLineWidth, lineRight);
}

void InlineLayoutContext::JustifyLine()
{
	// A gap is a whole run of whitespace after a word, however many glyphs it has; leading
	// whitespace is none.
	int gaps = 0;
	bool afterWord = false;
	for (const GlyphInfo& info : lineList) {
		bool whitespace = info.glyph->IsWhitespace();
		if (whitespace && afterWord)
			++gaps;
		afterWord = !whitespace;
	}
	if (!lineList.empty() && lineList.back().glyph->IsWhitespace() && gaps > 0) {
		// Only when that trailing run was counted as a gap.
		bool trailingCounted = false;
		for (auto it = lineList.rbegin(); it != lineList.rend(); ++it) {
			if (!it->glyph->IsWhitespace()) {
				trailingCounted = true;
				break;
			}
		}
		if (trailingCounted)
			--gaps;
	}
	// A line of one word has no gap to widen and stays at the left; this also keeps the division
	// below from a zero.
	if (gaps <= 0)
		return;
	float perGap = (float) (width - lineRight) / (float) gaps;
	// The sum stays fractional so that rounding does not pile up: 10 spare pixels over 4 gaps give
	// 2.5 each, and the words after them move by 2, 5, 7 and 10.
	float sum = 0;
	afterWord = false;
	for (const GlyphInfo& info : lineList) {
		bool whitespace = info.glyph->IsWhitespace();
		if (whitespace && afterWord)
			sum += perGap;
		afterWord = !whitespace;
		info.glyph->AdjustX((int) sum);
	}
}

void InlineLayoutContext::Finish()
{
	FinishCurGlyphs();
	// Passing true keeps the block's last line from being justified.
	FinishCurLine(true);
	if (lineBottoms)
		lineBottoms->push_back(lineTop + lineHeight);
}

void InlineLayoutContext::KeepLineBottoms(std::vector<int>* bottoms)
{
	// The list is borrowed and must outlive the layout; lines closed before this call are not in
	// it.
	lineBottoms = bottoms;
	lineBottoms->clear();
}
