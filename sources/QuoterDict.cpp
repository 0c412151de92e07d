/*
 * Keeps one owned item per quote prefix, so a later attribution updates the item already listed.
 */
#include "QuoterDict.h"

#include "QuoterItem.h"
#include "dom/Node.h"

#include <memory>

[[maybe_unused]] static constexpr bool useAssertions = true;

QuoterDict::~QuoterDict()
{
	for (unsigned int i = 0; i < list.Count(); ++i)
		delete list.ItemAt(i);
}

void QuoterDict::SetAttributionFor(string_slice prefix, Node* attribution)
{
	if (QuoterItem* item = list.Find(prefix)) {
		item->SetAttribution(attribution);
		return;
	}
	// Held by a unique pointer until the list has it, so a failed Add deletes the item.
	std::unique_ptr<QuoterItem> item(new QuoterItem(prefix, attribution));
	list.Add(item.get());
	item.release();
}

Node* QuoterDict::GetAttributionFor(string_slice prefix) const
{
	QuoterItem* item = list.Find(prefix);
	return item ? item->Attribution() : nullptr;
}
