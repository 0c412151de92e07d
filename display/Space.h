#pragma once

#include "Glyph.h"

// A run of collapsible whitespace: one space wide however long it is.
class Space : public Glyph {
public:
	explicit Space(string_slice run) : length((int) run.length()) {}

	int Width(Font* font) override;
	void Draw(GlyphDrawContext* context) override {}
	bool IsWhitespace() override { return true; }
	int NumCharsInText() override { return length; }
	Action* DeleteFrontAction(TextDisplayNode* node) override;
	Action* DeleteBackAction(TextDisplayNode* node) override { return DeleteFrontAction(node); }
	// The caret on the space, whichever way it comes.
	Selection* SelectionIntoFront(TextDisplayNode* node) override;
	Selection* SelectionIntoBack(TextDisplayNode* node) override { return SelectionIntoFront(node); }
	bool ShouldBindBefore() override { return false; }
	bool ShouldBindAfter() override { return false; }
	const char* ClassName() const override { return "Space"; }

private:
	int length;
};
