#pragma once

#include "GrowingText.h"
#include "foundation/String.h"

#include <cstdio>

// Fills lines with words for a plain-text file: white space between words
// becomes one blank, and a word that would pass the line length starts a
// new line. Every line starts with the current prefix ("> " in a quotation).
class TextFileWriter {
public:
	// The longest line filling makes, in bytes, prefix included; a single
	// longer word still goes on a line of its own, unbroken.
	static constexpr unsigned int lineLength = 72;

	// Opens the file for writing, emptying it; raises OSException.
	explicit TextFileWriter(string_slice path);
	// Writes into a stream that the caller opened and closes.
	explicit TextFileWriter(FILE* stream);
	// Writes out a line still being filled, without a line break.
	~TextFileWriter();
	TextFileWriter(const TextFileWriter&) = delete;
	TextFileWriter& operator=(const TextFileWriter&) = delete;

	void WriteText(String text);
	// Writes the text as it stands, after the line filled so far.
	void WriteRawText(String text);
	// Ends the line; a line holding only the prefix is written too.
	void NewLine();
	void SetLinePrefix(String newPrefix);
	bool AtLineStart() const { return line.Text() == string_slice(prefix); }

private:
	void AddWord(string_slice word);
	void ResetLine();
	void Put(string_slice bytes);

	FILE* file;
	bool ownsFile;
	GrowingText line;
	bool spacePending = false;
	String prefix;
	// Where the word being filled starts in the line: pieces written with
	// no white space between them make one word, which is never split.
	unsigned int wordStart = 0;
	// The word was put after a blank on this line, so it can move down.
	bool blankBeforeWord = false;
};
