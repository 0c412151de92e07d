#include "TextLeaves.h"

#include "display/DisplayNode.h"

#include <utility>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Enough walks under way to hide the wait for memory, and subtrees enough
// for them to share out evenly.
constexpr size_t walkers = 16;
constexpr size_t enoughSubtrees = 32 * walkers;
constexpr int deepestOpened = 8;

}  // namespace

// One walk down the subtrees it is given, in document order without a
// stack: from a node to its first child, or to the next sibling of it or
// of the nearest ancestor that has one, never above the subtree's top.
class TextLeaves::Walker {
public:
	std::vector<Leaf> leaves;

	bool Busy() const { return node != nullptr; }

	void Start(const Item& item)
	{
		node = top = item.node;
		block = item.block;
		entered.clear();
		__builtin_prefetch(node);
	}

	// One node: its text kept, or the walk taken into its children. The
	// next node is asked for from memory and visited on the next step.
	void Step()
	{
		DisplayNode* child = node->FirstChild();
		if (child) {
			if (node->IsLeafBlock()) {
				entered.emplace_back(node, block);
				block = node;
			}
			Visit(child);
			return;
		}
		if (TextDisplayNode* text = node->AsTextDisplayNode())
			leaves.push_back({text, block});
		for (DisplayNode* done = node; done != top; done = done->Parent()) {
			if (DisplayNode* next = done->NextSibling()) {
				Visit(next);
				return;
			}
			// Out of the parent: the block around it holds again.
			DisplayNode* parent = done->Parent();
			if (!entered.empty() && entered.back().first == parent) {
				block = entered.back().second;
				entered.pop_back();
			}
		}
		node = nullptr;
	}

private:
	void Visit(DisplayNode* next)
	{
		__builtin_prefetch(next);
		node = next;
	}

	DisplayNode* node = nullptr;
	DisplayNode* top = nullptr;
	DisplayNode* block = nullptr;
	// The leaf blocks walked into, with the block around each.
	std::vector<std::pair<DisplayNode*, DisplayNode*>> entered;
};

std::vector<TextLeaves::Item> TextLeaves::Subtrees(DisplayNode* root)
{
	std::vector<Item> items{{root, nullptr}};
	for (int depth = 0; depth < deepestOpened && items.size() < enoughSubtrees; ++depth) {
		std::vector<Item> opened;
		bool any = false;
		for (const Item& item : items) {
			DisplayNode* child = item.node->FirstChild();
			if (!child) {
				opened.push_back(item);
				continue;
			}
			any = true;
			DisplayNode* block = item.node->IsLeafBlock() ? item.node : item.block;
			for (; child; child = child->NextSibling())
				opened.push_back({child, block});
		}
		if (!any)
			break;
		items = std::move(opened);
	}
	return items;
}

std::vector<TextLeaves::Leaf> TextLeaves::Collect(DisplayNode* root)
{
	if (!root)
		return {};
	std::vector<Item> items = Subtrees(root);
	std::vector<Span> spans(items.size());
	Walker walks[walkers];
	size_t walking[walkers];
	size_t taken = 0, busy = 0;
	for (size_t w = 0; w < walkers && taken < items.size(); ++w, ++taken, ++busy) {
		walks[w].Start(items[taken]);
		spans[taken] = {w, 0, 0};
		walking[w] = taken;
	}
	// Each busy walker a step in turn; one that is done takes the next
	// subtree, and its texts' span in its list is noted for the merge.
	while (busy > 0) {
		for (size_t w = 0; w < walkers; ++w) {
			Walker& walk = walks[w];
			if (!walk.Busy())
				continue;
			walk.Step();
			if (walk.Busy())
				continue;
			spans[walking[w]].end = walk.leaves.size();
			if (taken < items.size()) {
				walk.Start(items[taken]);
				spans[taken] = {w, walk.leaves.size(), 0};
				walking[w] = taken++;
			}
			else
				busy--;
		}
	}
	size_t count = 0;
	for (const Walker& walk : walks)
		count += walk.leaves.size();
	std::vector<Leaf> leaves;
	leaves.reserve(count);
	for (const Span& span : spans)
		leaves.insert(leaves.end(), walks[span.walker].leaves.begin() + (long) span.begin,
		              walks[span.walker].leaves.begin() + (long) span.end);
	return leaves;
}
