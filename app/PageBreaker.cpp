/*
 * Finds page breaks in two steps: Lines flattens the block tree into lines with document
 * coordinates, and PageTops walks that list once and chooses where each page starts. PageTops
 * needs the list in document order, because it looks back from a line to those before it.
 */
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
		bool keep = !composite->LineBottoms().empty() && composite->GetProperty("page-break-after") == "avoid";
		int lineTop = top;
		for (int bottom : composite->LineBottoms()) {
			// Line bottoms count from the block's own top, so that top is added to each.
			lines->push_back({lineTop, top + bottom, keep});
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
	for (size_t index = 0; index < lines.size(); ++index) {
		const Line& line = lines[index];
		if (line.bottom - tops.back() <= pageHeight)
			continue;
		if (line.top > tops.back()) {
			// A heading at the foot of a page goes over with what follows
			// it, unless it starts the page or would not fit with it.
			size_t first = index;
			while (first > 0 && lines[first - 1].keepWithNext)
				--first;
			bool moves = lines[first].top > tops.back() && line.bottom - lines[first].top <= pageHeight;
			tops.push_back(moves ? lines[first].top : line.top);
		}
		// A line from 0 to 250 on pages of 100 adds tops at 100 and 200.
		while (line.bottom - tops.back() > pageHeight)
			tops.push_back(tops.back() + pageHeight);
	}
	return tops;
}
