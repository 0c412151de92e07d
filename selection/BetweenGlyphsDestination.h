#pragma once

#include "Destination.h"
#include "InlineArrow.h"

class Glyph;
class TextDisplayNode;

// A drop between two adjacent glyphs of a text; either may be null (the
// start or the end of the text).
class BetweenGlyphsDestination : public Destination {
public:
	BetweenGlyphsDestination(Selection* selection, TextDisplayNode* textNode, Glyph* glyphBefore, Glyph* glyphAfter);

	Rectangle ArrowBounds() override { return arrow.Bounds(); }
	void DrawArrow(View* view, BPoint origin) override { arrow.Draw(view, origin); }
	Action* GetMoveAction() override { return MakeMoveAction(false); }
	Action* GetCopyAction() override { return MakeMoveAction(true); }

	TextDisplayNode* GetTextNode() const { return textNode; }
	Glyph* GlyphBefore() const { return glyphBefore; }
	Glyph* GlyphAfter() const { return glyphAfter; }
	const InlineArrow& Arrow() const { return arrow; }

private:
	Action* MakeMoveAction(bool copy);
	// The arrow's drop point: on the baseline, after the glyph before or
	// else before the glyph after.
	static BPoint DropPoint(TextDisplayNode* textNode, Glyph* glyphBefore, Glyph* glyphAfter);

	TextDisplayNode* textNode;
	Glyph* glyphBefore;
	Glyph* glyphAfter;
	InlineArrow arrow;
};
