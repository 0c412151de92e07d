/*
 * Climbs the parent links past inline ancestors; the display type decides where to stop, not the
 * node's class.
 */
#include "InlineableDisplayNode.h"

#include "BlockableDisplayNode.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

BlockableDisplayNode* InlineableDisplayNode::EnclosingLeafBlock()
{
	for (DisplayNode* node = Parent(); node; node = node->Parent()) {
		if (node->GetDisplayType() == DisplayType::Block)
			return node->AsBlockableDisplayNode();
	}
	return nullptr;
}
