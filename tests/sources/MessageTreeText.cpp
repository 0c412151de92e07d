/*
 * Turns message text or XML into trees, and trees back into XML or message text, without touching
 * the disk. The remaining functions reduce text and trees to words, lines and counts, so that
 * tests can compare content apart from its layout. The tree functions recurse through elements and
 * take text nodes in document order.
 */
#include "MessageTreeText.h"

#include "dom/Document.h"
#include "dom/NodeType.h"
#include "dom/XMLParser.h"
#include "dom/XMLStringWriter.h"
#include "sources/MessageFileWriter.h"
#include "sources/MessageParser.h"
#include "tests/support/StringPrinting.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

string_slice Slice(const std::string& text)
{
	return string_slice(text.data(), (unsigned int) text.size());
}

}  // namespace

std::unique_ptr<Document> ParseMessage(const std::string& message)
{
	// The tree borrows the bytes: the caller's string must outlive it.
	auto document = std::make_unique<Document>();
	MessageParser(Slice(message), document.get()).Parse();
	return document;
}

std::string TreeXML(Document* document)
{
	XMLStringWriter writer(document);
	writer.Write();
	return Str(writer.GetString());
}

std::string ParsedXML(const std::string& message)
{
	// The temporary document lives until the whole expression is done, so the pointer stays valid
	// while TreeXML copies the result into its own string.
	return TreeXML(ParseMessage(message).get());
}

std::string WrittenMessage(Document* document)
{
	char* bytes = nullptr;
	size_t size = 0;
	FILE* stream = open_memstream(&bytes, &size);
	if (!stream)
		throw std::runtime_error("open_memstream failed");
	{
		// The inner block destroys the writer before the stream is closed, while the stream it was
		// given is still usable.
		MessageFileWriter writer(stream, document);
		writer.Write();
	}
	// Closing flushes the stream and brings bytes and size up to date, so the copy must come after
	// it. The buffer is then the caller's to free.
	fclose(stream);
	std::string text(bytes, size);
	free(bytes);
	return text;
}

std::unique_ptr<Document> ParseXML(const std::string& xml)
{
	return std::unique_ptr<Document>(XMLParser(Slice(xml)).Parse());
}

std::string WrittenFromXML(const std::string& xml)
{
	return WrittenMessage(ParseXML(xml).get());
}

std::vector<std::string> Words(string_slice text)
{
	std::vector<std::string> words;
	std::string word;
	for (char c : text) {
		if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
			if (!word.empty())
				words.push_back(word);
			word.clear();
		}
		else
			word += c;
	}
	if (!word.empty())
		words.push_back(word);
	return words;
}

std::vector<std::string> Lines(const std::string& text)
{
	std::vector<std::string> lines;
	size_t start = 0;
	while (start < text.size()) {
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		lines.push_back(text.substr(start, end - start));
		// A final line feed adds no empty line: "a\n\nb\n" gives "a", "" and "b". A carriage
		// return stays on its line.
		start = end + 1;
	}
	return lines;
}

std::vector<std::string> TextWords(Node* node)
{
	std::vector<std::string> words;
	for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
		// A word ends with its text node, so "<i>this</i>." gives two words, "this" and ".".
		std::vector<std::string> more =
			child->NodeType() == NodeType::Text ? Words(child->NodeValue()) : TextWords(child);
		words.insert(words.end(), more.begin(), more.end());
	}
	return words;
}

unsigned long TextLength(Node* node)
{
	unsigned long length = 0;
	for (Node* child = node->FirstChild(); child; child = child->NextSibling())
		length += child->NodeType() == NodeType::Text ? child->NodeValue().length() : TextLength(child);
	return length;
}

unsigned long CountWords(string_slice text)
{
	unsigned long count = 0;
	bool inWord = false;
	for (char c : text) {
		// The same four characters as in Words, so that both agree on the count.
		bool white = c == ' ' || c == '\t' || c == '\r' || c == '\n';
		if (!white && !inWord)
			++count;
		inWord = !white;
	}
	return count;
}

unsigned long TextWordCount(Node* node)
{
	unsigned long count = 0;
	for (Node* child = node->FirstChild(); child; child = child->NextSibling())
		count += child->NodeType() == NodeType::Text ? CountWords(child->NodeValue()) : TextWordCount(child);
	return count;
}
