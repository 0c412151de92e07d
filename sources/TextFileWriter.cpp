/*
 * Gathers words in a line buffer that starts with the prefix, and hands it to the stream when the
 * line ends, raw text arrives or the writer is destroyed. White space is only remembered until the
 * next word comes, so a word may arrive in pieces over several WriteText calls.
 */
#include "TextFileWriter.h"

#include "foundation/OSException.h"

#include <cerrno>
#include <string>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

bool IsWhite(char c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

TextFileWriter::TextFileWriter(string_slice path) : file(nullptr), ownsFile(true)
{
	std::string terminated(path.begin(), path.length());
	file = fopen(terminated.c_str(), "w");
	if (!file)
		throw OSException("Couldn't open file.", errno);
}

TextFileWriter::TextFileWriter(FILE* stream) : file(stream), ownsFile(false)
{
}

TextFileWriter::~TextFileWriter()
{
	if (!line.empty())
		Put(line.Text());
	if (ownsFile)
		fclose(file);
}

void TextFileWriter::Put(string_slice bytes)
{
	if (!bytes.empty())
		fwrite(bytes.begin(), 1, bytes.length(), file);
}

void TextFileWriter::ResetLine()
{
	line.Clear();
	line.Append(prefix);
	wordStart = prefix.length();
	blankBeforeWord = false;
}

void TextFileWriter::WriteText(String text)
{
	const char* p = text.begin();
	const char* end = text.end();
	while (p < end) {
		if (IsWhite(*p)) {
			spacePending = true;
			++p;
			continue;
		}
		const char* wordEnd = p;
		while (wordEnd < end && !IsWhite(*wordEnd))
			++wordEnd;
		AddWord(string_slice(p, wordEnd));
		p = wordEnd;
	}
}

void TextFileWriter::AddWord(string_slice word)
{
	// White space before a line's first word is dropped: a pending blank is not written here.
	if (AtLineStart()) {
		wordStart = line.length();
		blankBeforeWord = false;
	}
	else {
		// With 68 bytes in the line and a blank pending, a word of 3 makes 72 and fits; one of 4
		// makes 73 and goes to a new line.
		unsigned int needed = (spacePending ? 1 : 0) + word.length() + line.length();
		if (spacePending) {
			if (needed > lineLength)
				NewLine();
			else {
				line.Append(' ');
				blankBeforeWord = true;
			}
			wordStart = line.length();
		}
		else if (needed > lineLength && blankBeforeWord) {
			// This piece continues a word that would now pass the end of
			// the line: move the whole word to the next line rather than
			// break it where the text has no white space.
			GrowingText carried;
			carried.Append(string_slice(line.Text().begin() + wordStart, line.Text().end()));
			// Also cuts the blank before the word. NewLine then clears blankBeforeWord, so further
			// pieces of this word don't move it again.
			line.Truncate(wordStart - 1);
			NewLine();
			line.Append(carried.Text());
		}
	}
	line.Append(word);
	spacePending = false;
}

void TextFileWriter::WriteRawText(String text)
{
	if (spacePending) {
		line.Append(' ');
		spacePending = false;
	}
	if (!line.empty()) {
		Put(line.Text());
		ResetLine();
	}
	Put(text);
}

void TextFileWriter::NewLine()
{
	if (!line.empty())
		Put(line.Text());
	Put("\n");
	ResetLine();
	spacePending = false;
}

void TextFileWriter::SetLinePrefix(String newPrefix)
{
	// Compared before the prefix changes: a line that already has words keeps its old prefix.
	bool reset = line.empty() || line.Text() == string_slice(prefix);
	prefix = newPrefix;
	if (reset)
		ResetLine();
}
