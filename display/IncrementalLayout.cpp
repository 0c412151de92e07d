#include "IncrementalLayout.h"

#include "CompositeDisplayNode.h"
#include "TextDisplayNode.h"
#include "dom/Text.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

IncrementalLayout::IncrementalLayout(int stopBelow, std::function<bool()> timeUp)
	: stopBelow(stopBelow), timeUp(std::move(timeUp))
{
}

bool IncrementalLayout::StopsBefore(int top)
{
	if (!stopped)
		stopped = top > stopBelow || (laidOut > 0 && timeUp && timeUp());
	if (stopped)
		stoppedAt = top;
	return stopped;
}

// The bytes of text shown inline under the node.
static unsigned long TextLength(DisplayNode* node)
{
	if (TextDisplayNode* text = node->AsTextDisplayNode())
		return text->GetText() ? text->GetText()->Length() : 0;
	unsigned long length = 0;
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling())
		length += TextLength(child);
	return length;
}

int IncrementalLayout::EstimatedHeight(CompositeDisplayNode* leaf, int blockWidth, int fontSize)
{
	// Body text averages about half its size a character, and its lines
	// stand about a fifth more than its size apart.
	long size = std::max(1, fontSize);
	long width = std::max(1, blockWidth);
	unsigned long bytes = leaf->TextBytes() != CompositeDisplayNode::noTextBytes ? leaf->TextBytes() : TextLength(leaf);
	long textWidth = (long) bytes * size / 2;
	long lines = std::max(1L, (textWidth + width - 1) / width);
	return (int) std::min(lines * (size + size / 5), 1L << 24);
}
