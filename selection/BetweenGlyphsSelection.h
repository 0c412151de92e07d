#pragma once

#include "PointSelection.h"

// A caret between two neighbouring glyphs of a text; either may be null
// at the text's ends (both in an empty text). attachBefore says which
// neighbour the caret belongs to, for promoting.
class BetweenGlyphsSelection : public PointSelection {
public:
	BetweenGlyphsSelection(TextDisplayNode* textNode, Glyph* glyphBefore, Glyph* glyphAfter, bool attachBefore);

	void AcceptKey(string_slice key, DisplayDirector* director) override;
	// The glyph the caret belongs to.
	void Promote(DisplayDirector* director) override;
	Selection* ExtendTo(BPoint point) override { return this; }
	Action* GetRestoreAction() override;
	bool CanPaste() override { return true; }
	void Paste(String text, DisplayDirector* director) override;
	BPoint Point() override;
	void InsertTag(String tagName, DisplayDirector* director) override;
	bool CaretOutLeft() override;
	bool CaretOutRight() override;
	unsigned long CaretOffset() override;

	void SelectForward(DisplayDirector* director);
	void SelectBackward(DisplayDirector* director);

	Glyph* GlyphBefore() const { return glyphBefore; }
	Glyph* GlyphAfter() const { return glyphAfter; }
	bool AttachBefore() const { return attachBefore; }

private:
	// Backspace at the start of a block joins it to the one before.
	void MergeWithPreviousBlock(DisplayDirector* director);

	Glyph* glyphBefore;
	Glyph* glyphAfter;
	bool attachBefore;
};
