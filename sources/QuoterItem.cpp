/*
 * Deletes the attribution with its item, and on replacement unless the same node comes back.
 */
#include "QuoterItem.h"

#include "dom/Node.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

QuoterItem::~QuoterItem()
{
	delete attribution;
}

void QuoterItem::SetAttribution(Node* newAttribution)
{
	if (newAttribution == attribution)
		return;
	delete attribution;
	attribution = newAttribution;
}
