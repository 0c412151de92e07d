#pragma once

class DisplayNode;
class Selection;

// What a drag carries along as whole nodes, so that the drop search never
// offers a place inside it: moving nodes into themselves would tear the
// tree.
class DraggedNodes {
public:
	// Whether the node lies within (or is) one of the nodes that dropping
	// the selection moves whole: the blocks of a block selection, an
	// inline element, the nodes between the two ends of a glyph range.
	static bool Cover(Selection* selection, DisplayNode* node);

	// Whether a drop right after the block would land between two blocks
	// of the dragged run.
	static bool SplitAfter(Selection* selection, DisplayNode* block);

private:
	// Whether the node is one of the siblings first to last, or inside one.
	static bool InRun(DisplayNode* node, DisplayNode* first, DisplayNode* last);
};
