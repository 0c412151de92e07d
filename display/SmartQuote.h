/*
 * Holds what both kinds of quote share, and leaves the mark itself to DisplayString in the
 * subclasses. Measuring, drawing and ShownText all go through that method, so they agree on the
 * mark.
 */
#pragma once

#include "Glyph.h"

#include <cstdint>

// One ASCII quote character shown as an opening or closing typographic
// quote.
class SmartQuote : public Glyph {
public:
	explicit SmartQuote(bool open) : open(open) {}

	int Width(Font* font) override;
	void UncacheWidth() override { cachedWidth = 0; }
	void Draw(GlyphDrawContext* context) override { DrawText(context, DisplayString()); }
	bool IsPunctuation() override { return true; }
	int NumCharsInText() override { return 1; }
	Action* DeleteFrontAction(TextDisplayNode* node) override;
	Action* DeleteBackAction(TextDisplayNode* node) override { return DeleteFrontAction(node); }
	Selection* SelectionIntoFront(TextDisplayNode* node) override;
	Selection* SelectionIntoBack(TextDisplayNode* node) override;
	// An opening quote clings to what follows it, and a closing quote to what stands before it.
	bool ShouldBindBefore() override { return !open; }
	bool ShouldBindAfter() override { return open; }
	// DisplayString is not const, hence the cast; an override must not change the glyph.
	string_slice ShownText() const override { return const_cast<SmartQuote*>(this)->DisplayString(); }

	virtual string_slice DisplayString() = 0;
	bool IsOpen() const { return open; }

private:
	bool open;
	int16_t cachedWidth = 0;
};
