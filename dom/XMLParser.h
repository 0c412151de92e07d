#pragma once

#include "foundation/String.h"

#include <cstddef>

class Attr;
class CompositeNode;
class Document;
class Element;
class Node;

// A small, lenient, non-validating reader. Every name, value and text in the
// tree borrows the parsed bytes, except texts in which references were
// replaced; the owner of the bytes keeps them as long as the tree.
class XMLParser {
public:
	// Elements nested deeper than this are refused rather than risking the
	// stack, here and in every recursive walk of the tree.
	static constexpr int maxNestingDepth = 2500;

	explicit XMLParser(string_slice text) : text(text), cursor(text.begin()) {}

	// The caller owns the new document. Raises InvalidXMLException.
	Document* Parse();
	void ParseInto(Document* document);

	// The code point as UTF-8 in storage of its own; 0 gives an empty string.
	static String CharToUTF8(int codePoint);

private:
	void ParsePCDataInto(CompositeNode* parent, string_slice endTagName);
	Node* ParseElement();
	void ParseTextInto(CompositeNode* parent, char stop);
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

	string_slice text;
	const char* cursor;
	Document* document = nullptr;
	int depth = 0;
};
