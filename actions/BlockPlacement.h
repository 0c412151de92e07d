#pragma once

class BlockableDisplayNode;
class DisplayDirector;
class Element;
class Node;

// How the block selection actions reach the display again: they hold DOM
// nodes, and find the blocks that show them only when they run, since an
// edit rebuilds the blocks around them.
class BlockPlacement {
public:
	// The block among its parent's children that shows the node in this
	// director's tree: the node's own display when that is a block, the
	// generated block around it when it is loose text or an inline node
	// between blocks; null when neither.
	static BlockableDisplayNode* BlockOf(DisplayDirector* director, Node* node);
	// Whether the element's display is shown in this director's tree.
	static bool IsShown(DisplayDirector* director, Element* element);
	// The caret between the children of parent's block, before the block
	// of before (null: after the last). Throws the given messages when
	// either has no block there. Where parent has become a leaf block (its
	// last blocks went), the caret goes into its content instead.
	static void BetweenBlocks(DisplayDirector* director, Node* parent, Node* before, const char* noParent,
	                          const char* noBefore);
};
