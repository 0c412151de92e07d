#include "QuoterList.h"

#include "QuoterItem.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void QuoterList::Add(QuoterItem* item)
{
	// Make room first, so that a failure leaves neither half changed.
	if (items.size() == items.capacity())
		items.reserve(items.empty() ? 8 : 2 * items.size());
	byPrefix[Key(item->Prefix())] = item;
	items.push_back(item);
}

QuoterItem* QuoterList::Find(string_slice prefix) const
{
	auto found = byPrefix.find(Key(prefix));
	return found == byPrefix.end() ? nullptr : found->second;
}
