#pragma once

#include "foundation/string_slice.h"

#include <string_view>
#include <unordered_map>
#include <vector>

class QuoterItem;

// The quote prefixes seen in one message, in the order they first appeared.
// Items are found by prefix through an index, because a hostile message can
// hold a great many different prefixes. The list does not own its items.
class QuoterList {
public:
	void Add(QuoterItem* item);
	QuoterItem* Find(string_slice prefix) const;
	unsigned int Count() const { return (unsigned int) items.size(); }
	QuoterItem* ItemAt(unsigned int index) const { return items[index]; }

private:
	static std::string_view Key(string_slice prefix)
	{
		return prefix.empty() ? std::string_view() : std::string_view(prefix.begin(), prefix.length());
	}

	std::vector<QuoterItem*> items;
	std::unordered_map<std::string_view, QuoterItem*> byPrefix;
};
