#include "PageBreaker.h"

#include "display/CompositeDisplayNode.h"
#include "display/DocumentDisplayNode.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

std::vector<PageBreaker::Line> PageBreaker::Lines(DocumentDisplayNode* root)
{
	std::vector<Line> lines;
	if (root)
		AddLines(root, 0, &lines);
	return lines;
}

void PageBreaker::AddLines(BlockableDisplayNode* block, int top, std::vector<Line>* lines)
{
	auto* composite = dynamic_cast<CompositeDisplayNode*>(block);
	if (composite && composite->IsLeafBlock()) {
		int lineTop = top;
		for (int bottom : composite->LineBottoms()) {
			lines->push_back({lineTop, top + bottom});
			lineTop = top + bottom;
		}
		return;
	}
	if (composite && composite->FirstChild()) {
		for (BlockableDisplayNode* child : composite->ChildBlocks())
			AddLines(child, top + child->OffsetTop(), lines);
		return;
	}
	if (block->Height() > 0)
		lines->push_back({top, top + block->Height()});
}

std::vector<int> PageBreaker::PageTops(const std::vector<Line>& lines, int pageHeight)
{
	std::vector<int> tops{0};
	if (pageHeight <= 0)
		return tops;
	for (const Line& line : lines) {
		if (line.bottom - tops.back() <= pageHeight)
			continue;
		if (line.top > tops.back())
			tops.push_back(line.top);
		while (line.bottom - tops.back() > pageHeight)
			tops.push_back(tops.back() + pageHeight);
	}
	return tops;
}
