#pragma once

#include "foundation/string_slice.h"

class Action;
class Font;
class Selection;
class TextDisplayNode;
struct GlyphDrawContext;

// The unit of inline layout: a word, a run of space, a tab or line break
// of preformatted text, or a typographic stand-in for ASCII punctuation.
// It knows how many bytes of its node's text it stands for and how it
// looks; layout gives it a position relative to its leaf block.
class Glyph {
public:
	Glyph() = default;
	Glyph(const Glyph&) = delete;
	Glyph& operator=(const Glyph&) = delete;
	virtual ~Glyph() = default;

	virtual int Width(Font* font) = 0;
	virtual void UncacheWidth() {}
	virtual void Draw(GlyphDrawContext* context) = 0;
	virtual bool IsWhitespace() { return false; }
	virtual bool IsPunctuation() { return false; }
	virtual bool IsLineBreak() { return false; }
	virtual bool IsPreSpace() { return false; }
	virtual bool IsTab() { return false; }
	virtual int NumCharsInText() = 0;
	// The action that deletes forward from just before the glyph, and
	// backward from just after it: new, owned by the caller.
	virtual Action* DeleteFrontAction(TextDisplayNode* node) = 0;
	virtual Action* DeleteBackAction(TextDisplayNode* node) = 0;
	// The caret that moving forward into the glyph from before it makes,
	// and moving backward into it from after it: new, owned by the caller.
	virtual Selection* SelectionIntoFront(TextDisplayNode* node) = 0;
	virtual Selection* SelectionIntoBack(TextDisplayNode* node) = 0;
	// Whether the glyph clings to its neighbour (no space wanted between).
	virtual bool ShouldBindBefore() = 0;
	virtual bool ShouldBindAfter() = 0;
	// The class and shown text, for tree dumps.
	virtual const char* ClassName() const = 0;
	virtual string_slice ShownText() const { return string_slice(); }

	int GetX() const { return x; }
	int GetY() const { return y; }
	int GetLine() const { return line; }
	void SetPosition(int newX, int newY, int newLine)
	{
		x = newX;
		y = newY;
		line = newLine;
	}
	void AdjustX(int delta) { x += delta; }
	void AdjustY(int delta) { y += delta; }
	// Only lines that reach into the drawn span are drawn.
	bool ShouldDraw(GlyphDrawContext* context) const;

protected:
	// Draws the text at the glyph's place, baseline on the font's ascent.
	void DrawText(GlyphDrawContext* context, string_slice text) const;

private:
	int x = 0;
	int y = 0;
	int line = 0;
};
