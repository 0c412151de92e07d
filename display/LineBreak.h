/*
 * A glyph without width that draws nothing and makes the line layout start a new line. It keeps
 * only the length of its text, which is what deletion needs.
 */
#pragma once

#include "Glyph.h"
#include "foundation/String.h"

// A line feed or carriage return of preformatted text.
class LineBreak : public Glyph {
public:
	explicit LineBreak(String text) : length((int) text.length()) {}

	int Width(Font* font) override { return 0; }
	void Draw(GlyphDrawContext* context) override {}
	// It counts as whitespace too, so the layout has to test IsLineBreak before it treats a glyph
	// as a space.
	bool IsWhitespace() override { return true; }
	bool IsLineBreak() override { return true; }
	int NumCharsInText() override { return length; }
	Action* DeleteFrontAction(TextDisplayNode* node) override;
	Action* DeleteBackAction(TextDisplayNode* node) override { return DeleteFrontAction(node); }
	Selection* SelectionIntoFront(TextDisplayNode* node) override;
	Selection* SelectionIntoBack(TextDisplayNode* node) override;
	bool ShouldBindBefore() override { return false; }
	bool ShouldBindAfter() override { return false; }
	const char* ClassName() const override { return "LineBreak"; }

private:
	int length;
};
