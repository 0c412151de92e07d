#pragma once

#include "Glyph.h"
#include "foundation/String.h"

#include <cstdint>

// A run of word characters, or one punctuation or bracket character.
//
// It borrows its bytes from its node's text, which cuts its glyphs again
// whenever it changes: a document holds a glyph for every word, and a
// shared string's count would cost a word eight more bytes and two counts.
class Word : public Glyph {
public:
	Word(string_slice text, bool punctuation) : punctuation(punctuation), text(text) {}

	int Width(Font* font) override;
	void UncacheWidth() override { cachedWidth = 0; }
	void Draw(GlyphDrawContext* context) override;
	bool IsPunctuation() override { return punctuation; }
	int NumCharsInText() override { return (int) text.length(); }
	Action* DeleteFrontAction(TextDisplayNode* node) override;
	Action* DeleteBackAction(TextDisplayNode* node) override;
	Selection* SelectionIntoFront(TextDisplayNode* node) override;
	Selection* SelectionIntoBack(TextDisplayNode* node) override;
	bool ShouldBindBefore() override;
	bool ShouldBindAfter() override;
	const char* ClassName() const override { return "Word"; }
	string_slice ShownText() const override { return const_cast<Word*>(this)->GetDisplayWord(); }

	virtual string_slice GetDisplayWord() { return text; }
	virtual int DocToDisplayOffset(int offset) { return offset; }
	virtual int DisplayToDocOffset(int offset) { return offset; }

	String GetText() const { return text; }

protected:
	// Byte index at which the last character of the document text starts.
	int LastCharStart() const;
	int FirstCharLength() const;

private:
	// The two small fields first, where they fill what the base leaves
	// over: a word is 40 bytes.
	int16_t cachedWidth = 0;
	bool punctuation;
	string_slice text;
};
