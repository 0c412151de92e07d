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
	GlyphDeletion DeleteFrontRange(TextDisplayNode* node) override;
	GlyphDeletion DeleteBackRange(TextDisplayNode* node) override { return DeleteFrontRange(node); }
	CaretSpot CaretIntoFront(TextDisplayNode* node) override { return CaretSpot::OnSpace(this); }
	CaretSpot CaretIntoBack(TextDisplayNode* node) override { return CaretSpot::OnSpace(this); }
	bool ShouldBindBefore() override { return false; }
	bool ShouldBindAfter() override { return false; }
	const char* ClassName() const override { return "Space"; }

private:
	int length;
};
