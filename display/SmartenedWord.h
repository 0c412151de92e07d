#pragma once

#include "Word.h"

// A word with apostrophes inside: measured and drawn with every "'" shown
// as a right single quotation mark, while it still stands for the
// document's bytes.
class SmartenedWord : public Word {
public:
	explicit SmartenedWord(string_slice text);

	bool IsPunctuation() override { return false; }
	const char* ClassName() const override { return "SmartenedWord"; }
	string_slice GetDisplayWord() override { return displayText; }
	int DocToDisplayOffset(int offset) override;
	int DisplayToDocOffset(int offset) override;

private:
	String displayText;
};
