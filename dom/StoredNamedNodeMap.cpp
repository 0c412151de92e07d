#include "StoredNamedNodeMap.h"

#include "Node.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

static bool KeyLess(const StoredNamedNodeMap::NodeMapEntry& entry, string_slice name)
{
	return string_slice(entry.first) < name;
}

StoredNamedNodeMap::~StoredNamedNodeMap()
{
	DeleteAll();
}

void StoredNamedNodeMap::DeleteAll()
{
	NodeMapMap doomed;
	doomed.swap(entries);
	for (NodeMapEntry& entry : doomed)
		delete entry.second;
}

StoredNamedNodeMap::NodeMapMap::iterator StoredNamedNodeMap::Find(string_slice name)
{
	return std::lower_bound(entries.begin(), entries.end(), name, KeyLess);
}

StoredNamedNodeMap::NodeMapMap::const_iterator StoredNamedNodeMap::Find(string_slice name) const
{
	return std::lower_bound(entries.begin(), entries.end(), name, KeyLess);
}

Node* StoredNamedNodeMap::GetNamedItem(String name) const
{
	auto it = Find(name);
	return it != entries.end() && it->first == name ? it->second : nullptr;
}

Node* StoredNamedNodeMap::SetNamedItem(Node* node)
{
	String name = node->NodeName();
	// The parser adds attributes mostly in order: try the end first.
	if (entries.empty() || entries.back().first < name) {
		entries.emplace_back(name, node);
		return nullptr;
	}
	auto it = Find(name);
	if (it != entries.end() && it->first == name) {
		Node* previous = it->second;
		// The key takes the new node's name: the old one may go away.
		*it = NodeMapEntry(name, node);
		return previous;
	}
	entries.emplace(it, name, node);
	return nullptr;
}

Node* StoredNamedNodeMap::RemoveNamedItem(String name)
{
	auto it = Find(name);
	if (it == entries.end() || it->first != name)
		return nullptr;
	Node* removed = it->second;
	entries.erase(it);
	return removed;
}

Node* StoredNamedNodeMap::Item(unsigned long index) const
{
	return index < entries.size() ? entries[index].second : nullptr;
}

NamedNodeMap* StoredNamedNodeMap::Clone() const
{
	StoredNamedNodeMap* clone = new StoredNamedNodeMap();
	CloneInto(*clone);
	return clone;
}

void StoredNamedNodeMap::CloneInto(StoredNamedNodeMap& other) const
{
	other.entries.reserve(other.entries.size() + entries.size());
	for (const NodeMapEntry& entry : entries)
		other.SetNamedItem(entry.second->CloneNode(true));
}
