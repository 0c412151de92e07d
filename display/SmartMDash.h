/*
 * A punctuation glyph whose shown text and document text differ in length: three UTF-8 bytes on
 * screen, two characters in the document. Offsets into the document must go by NumCharsInText, not
 * by ShownText.
 */
#pragma once

#include "Glyph.h"

#include <cstdint>

// Two hyphens in the document, shown as an em dash.
class SmartMDash : public Glyph {
public:
	static const string_slice mDash;

	int Width(Font* font) override;
	// The cached width does not remember its font, so it must be cleared before measuring in
	// another one.
	void UncacheWidth() override { cachedWidth = 0; }
	void Draw(GlyphDrawContext* context) override { DrawText(context, mDash); }
	bool IsPunctuation() override { return true; }
	int NumCharsInText() override { return 2; }
	Action* DeleteFrontAction(TextDisplayNode* node) override;
	Action* DeleteBackAction(TextDisplayNode* node) override { return DeleteFrontAction(node); }
	Selection* SelectionIntoFront(TextDisplayNode* node) override;
	Selection* SelectionIntoBack(TextDisplayNode* node) override;
	bool ShouldBindBefore() override { return true; }
	bool ShouldBindAfter() override { return true; }
	const char* ClassName() const override { return "SmartMDash"; }
	string_slice ShownText() const override { return mDash; }

private:
	int16_t cachedWidth = 0;
};
