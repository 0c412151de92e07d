#pragma once

#include "XMLRepair.h"
#include "foundation/String.h"

#include <cstddef>
#include <vector>

class Attr;
class CompositeNode;
class Document;
class Element;
class Node;

// A small, lenient, non-validating reader. Every name, value and text in the
// tree borrows the parsed bytes, except texts in which references were
// replaced (and attribute values whose line breaks and tabs became blanks,
// as every XML reader reads them); the owner of the bytes keeps them as
// long as the tree. What it had to change to read a text that is not
// well-formed is listed in Repairs().
class XMLParser {
public:
	// Elements nested deeper than this are refused rather than risking the
	// stack, here and in every recursive walk of the tree.
	static constexpr int maxNestingDepth = 2500;

	explicit XMLParser(string_slice text) : text(text), cursor(text.begin()) {}

	// The caller owns the new document. Raises InvalidXMLException.
	Document* Parse();
	void ParseInto(Document* document);

	// In the order of their places in the text; empty for well-formed XML.
	const std::vector<XMLRepair>& Repairs() const { return repairs; }

	// The code point as UTF-8 in storage of its own; 0 gives an empty string.
	static String CharToUTF8(int codePoint);

private:
	void ParsePCDataInto(CompositeNode* parent, string_slice endTagName, const char* startTag);
	bool IsOpen(string_slice name) const;
	Node* ParseElement();
	void ParseTextInto(CompositeNode* parent, char stop, bool attributeValue = false);
	Node* ParseProcessingInstruction();
	Node* ParseComment();
	Node* ParseCDATASection();
	void SkipDoctype();
	string_slice ParseEndTag();
	Node* ParseAttribute();
	void StoreAttributes(Element* element);
	void SkipWhitespace();
	bool AtWhitespace() const;
	static int ParseHex(string_slice digits);
	template <size_t N>
	bool LookingAt(const char (&prefix)[N]) const;
	[[noreturn]] void Fail(const char* location) const;
	// A node of the document being read, cut from its arena.
	template <typename NodeClass, typename... Arguments>
	[[gnu::always_inline]] NodeClass* Make(Arguments&&... arguments);

	string_slice text;
	const char* cursor;
	Document* document = nullptr;
	int depth = 0;
	std::vector<string_slice>* openElements = nullptr;  // names, outermost first
	std::vector<XMLRepair> repairs;
};
