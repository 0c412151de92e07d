#pragma once

#include <cstddef>

class Node;

// What one parse built: the nodes by kind, and the texts that own their
// bytes (those whose references were replaced). Walks without recursion.
class TreeCensus {
public:
	void Count(const Node* root);

	size_t Nodes() const { return nodes; }
	size_t Elements() const { return elements; }
	size_t Attributes() const { return attributes; }
	size_t Texts() const { return texts; }
	size_t OwnedTexts() const { return ownedTexts; }
	// Texts of white space only (between tags, mostly).
	size_t WhitespaceTexts() const { return whitespaceTexts; }
	size_t EntityReferences() const { return entityReferences; }
	size_t Others() const { return others; }
	size_t ElementsWithAttributes() const { return elementsWithAttributes; }
	// Allocations that a vector of attributes takes as it grows one by one
	// (capacities 1, 2, 4, ...): one for each power of two up to the count.
	size_t AttributeVectorGrowths() const { return attributeVectorGrowths; }

private:
	void CountOne(const Node* node);

	size_t nodes = 0;
	size_t elements = 0;
	size_t attributes = 0;
	size_t texts = 0;
	size_t ownedTexts = 0;
	size_t whitespaceTexts = 0;
	size_t entityReferences = 0;
	size_t others = 0;
	size_t elementsWithAttributes = 0;
	size_t attributeVectorGrowths = 0;
};
