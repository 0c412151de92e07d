#pragma once

#include "NamedNodeMap.h"
#include "NodePool.h"

// Nodes by name, kept sorted by String order (bytes compare signed), so that
// Item walks them by name. The nodes are chained through their own sibling
// links, which nothing else uses while a node is stored here (an attribute is
// nobody's child), so a map costs no allocation of its own. Item keeps a
// cursor, so walking the items in order costs a step each.
class StoredNamedNodeMap : public NamedNodeMap {
public:
	StoredNamedNodeMap() = default;
	StoredNamedNodeMap(const StoredNamedNodeMap&) = delete;
	StoredNamedNodeMap& operator=(const StoredNamedNodeMap&) = delete;
	~StoredNamedNodeMap() override;

	Node* GetNamedItem(String name) const override;
	Node* SetNamedItem(Node* node) override;
	Node* RemoveNamedItem(String name) override;
	Node* Item(unsigned long index) const override;
	unsigned long Length() const override { return count; }
	NamedNodeMap* Clone() const override;

	Node* First() const { return first; }
	// For an empty map: nodes already linked in name order, no name twice.
	void AdoptChain(Node* chain);
	// Deletes every stored node and empties the map.
	void DeleteAll();
	// Adds a deep clone of every node here to the other map.
	void CloneInto(StoredNamedNodeMap& other) const;

	// Elements' maps live where nodes do.
	static void* operator new(size_t size) { return NodePool::Allocate(size); }
	static void operator delete(void* block, size_t size) { NodePool::Free(block, size); }

private:
	// The last node whose name sorts at or before the given one, or null.
	Node* LastAtOrBefore(string_slice name) const;
	void Unlink(Node* node);
	void LinkAfter(Node* node, Node* previous);

	Node* first = nullptr;
	Node* last = nullptr;
	mutable Node* cursor = nullptr;
	unsigned int count = 0;
	mutable unsigned int cursorIndex = 0;
};
