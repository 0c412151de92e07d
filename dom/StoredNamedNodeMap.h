#pragma once

#include "NamedNodeMap.h"

#include <utility>
#include <vector>

// Nodes by name, kept sorted by String order (bytes compare signed), so
// Item walks them by name. Elements hold a handful of attributes, so a
// sorted vector serves: Item is one step, lookups a binary search.
class StoredNamedNodeMap : public NamedNodeMap {
public:
	using NodeMapEntry = std::pair<String, Node*>;
	using NodeMapMap = std::vector<NodeMapEntry>;

	StoredNamedNodeMap() = default;
	StoredNamedNodeMap(const StoredNamedNodeMap&) = delete;
	StoredNamedNodeMap& operator=(const StoredNamedNodeMap&) = delete;
	~StoredNamedNodeMap() override;

	Node* GetNamedItem(String name) const override;
	Node* SetNamedItem(Node* node) override;
	Node* RemoveNamedItem(String name) override;
	Node* Item(unsigned long index) const override;
	unsigned long Length() const override { return entries.size(); }
	NamedNodeMap* Clone() const override;

	// Deletes every stored node and empties the map.
	void DeleteAll();
	// Adds a deep clone of every node here to the other map.
	void CloneInto(StoredNamedNodeMap& other) const;

private:
	NodeMapMap::iterator Find(string_slice name);
	NodeMapMap::const_iterator Find(string_slice name) const;

	NodeMapMap entries;
};
