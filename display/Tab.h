/*
 * Stands for one tab character among a text's glyphs: it draws nothing, counts as whitespace and
 * takes up the width it was last given.
 */
#pragma once

#include "Glyph.h"

// One tab of preformatted text; layout decides how wide it is.
class Tab : public Glyph {
public:
	// The font plays no part: the width is 0 until SetWidth is called.
	int Width(Font* font) override { return width; }
	void SetWidth(int newWidth) { width = newWidth; }
	void Draw(GlyphDrawContext* context) override {}
	bool IsWhitespace() override { return true; }
	bool IsTab() override { return true; }
	int NumCharsInText() override { return 1; }
	Action* DeleteFrontAction(TextDisplayNode* node) override;
	// Either direction removes the same single character.
	Action* DeleteBackAction(TextDisplayNode* node) override { return DeleteFrontAction(node); }
	Selection* SelectionIntoFront(TextDisplayNode* node) override;
	Selection* SelectionIntoBack(TextDisplayNode* node) override;
	bool ShouldBindBefore() override { return false; }
	bool ShouldBindAfter() override { return false; }
	const char* ClassName() const override { return "Tab"; }

private:
	int width = 0;
};
