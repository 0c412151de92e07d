#include "DraggedNodes.h"

#include "BlockElementSelection.h"
#include "BlocksSelection.h"
#include "GlyphsSelection.h"
#include "InlineElementSelection.h"
#include "display/BlockableDisplayNode.h"
#include "display/ElementDisplayNode.h"
#include "display/TextDisplayNode.h"

// The ancestor of the node (or the node) that is a child of the parent;
// null when the node is not below it.
static DisplayNode* ChildOf(DisplayNode* parent, DisplayNode* node)
{
	while (node && node->Parent() != parent)
		node = node->Parent();
	return node;
}

bool DraggedNodes::InRun(DisplayNode* node, DisplayNode* first, DisplayNode* last)
{
	if (!first || !last)
		return false;
	DisplayNode* child = ChildOf(first->Parent(), node);
	for (DisplayNode* sibling = first; child && sibling; sibling = sibling->NextSibling()) {
		if (sibling == child)
			return true;
		if (sibling == last)
			break;
	}
	return false;
}

bool DraggedNodes::SplitAfter(Selection* selection, DisplayNode* block)
{
	auto* blocks = dynamic_cast<BlocksSelection*>(selection);
	return blocks && block && block != blocks->LastNode() && InRun(block, blocks->FirstNode(), blocks->LastNode());
}

bool DraggedNodes::Cover(Selection* selection, DisplayNode* node)
{
	if (auto* blocks = dynamic_cast<BlocksSelection*>(selection))
		return InRun(node, blocks->FirstNode(), blocks->LastNode());
	if (auto* block = dynamic_cast<BlockElementSelection*>(selection))
		return InRun(node, block->GetDisplayNode(), block->GetDisplayNode());
	if (auto* element = dynamic_cast<InlineElementSelection*>(selection))
		return InRun(node, element->GetDisplayNode(), element->GetDisplayNode());
	auto* range = dynamic_cast<GlyphsSelection*>(selection);
	if (!range)
		return false;
	TextDisplayNode* firstText = range->FirstGlyph().GetTextNode();
	TextDisplayNode* lastText = range->LastGlyph().GetTextNode();
	if (!firstText || !lastText || firstText == lastText)
		return false;
	DisplayNode* ancestor = range->FirstGlyph().CommonAncestorWith(range->LastGlyph());
	DisplayNode* from = ChildOf(ancestor, firstText);
	DisplayNode* to = ChildOf(ancestor, lastText);
	DisplayNode* child = ChildOf(ancestor, node);
	if (!from || !to || !child)
		return false;
	// The texts at the two ends keep their parts outside the range; an
	// element an end lies in goes whole.
	if (child == from)
		return from != firstText;
	if (child == to)
		return to != lastText;
	return InRun(node, from, to);
}
