/*
 * Copies a fragment, bare when shallow and with all its descendants when deep.
 */
#include "DocumentFragment.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Node* DocumentFragment::CloneNode(bool deep) const
{
	DocumentFragment* clone = new DocumentFragment();
	if (deep)
		clone->CloneChildrenFrom(this);
	return clone;
}
