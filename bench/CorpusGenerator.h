#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Builds text-heavy XHTML-like documents from a fixed seed, so every run
// parses the same bytes: headings, paragraphs with inline markup, links,
// character and entity references, lists, tables, nested blocks, comments.
// Only the predefined entities are used, so every parser accepts the result.
class CorpusGenerator {
public:
	explicit CorpusGenerator(uint64_t seed) : state(seed) {}

	// Documents of 100 to 400 KB until their sizes add up to at least totalBytes.
	std::vector<std::string> Generate(size_t totalBytes);
	std::string Document(size_t approximateBytes);

private:
	uint64_t Next();
	// A number in [0, bound).
	unsigned Below(unsigned bound) { return (unsigned) (Next() % bound); }
	bool Chance(unsigned percent) { return Below(100) < percent; }
	const char* Word();

	void Indent(int depth);
	void Open(int depth, const char* tag, const std::string& attributes = std::string());
	void Close(int depth, const char* tag);
	void Sentence();
	void InlineRun(int words);
	void Paragraph(int depth);
	void Heading(int depth, int level);
	void List(int depth, int nesting);
	void Table(int depth);
	void Block(int depth, int nesting);
	void Section(int depth, int nesting);

	uint64_t state;
	std::string out;
	int idCounter = 0;
};
