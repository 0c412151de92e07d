#pragma once

#include <cstddef>
#include <vector>

class DisplayNode;
class TextDisplayNode;

// The texts of a display tree in document order, each with the leaf block
// it lies in (null outside any), for reading the text of a whole page.
// A large page's nodes lie far apart in memory and a walk waits for each
// one in turn, so several subtrees are walked at once, a step of each in
// turn, each node asked for a round before it is needed.
class TextLeaves {
public:
	struct Leaf {
		TextDisplayNode* node;
		DisplayNode* block;
	};

	static std::vector<Leaf> Collect(DisplayNode* root);

private:
	// A subtree one walker takes, with the leaf block it lies in.
	struct Item {
		DisplayNode* node;
		DisplayNode* block;
	};
	// Where an item's texts went: which walker's list, from where to where.
	struct Span {
		size_t walker = 0;
		size_t begin = 0;
		size_t end = 0;
	};
	class Walker;

	// The tree's top levels opened until there are enough subtrees to
	// share out.
	static std::vector<Item> Subtrees(DisplayNode* root);
};
