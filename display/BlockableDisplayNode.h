#pragma once

#include "DisplayNode.h"

class Destination;
class Hotspot;
class Node;
class Selection;
struct BlockDrawContext;
struct FindDestinationContext;
struct FindHotspotContext;
struct FindSelectionContext;

// A node that can stand as a block: it has a height, derives its width and
// left edge from its parent, and is laid out and drawn as a block. It
// keeps its place below its parent's top, set when the parent stacks its
// children; a block's top in the document is the sum of those offsets up
// the tree.
class BlockableDisplayNode : public virtual DisplayNode {
public:
	BlockableDisplayNode* AsBlockableDisplayNode() override { return this; }

	virtual int Width();
	virtual int LeftSpace();
	virtual void BlockLayout(bool force) = 0;
	virtual void BlockDraw(BlockDrawContext* context) = 0;
	virtual int TopMargin() = 0;
	virtual int BottomMargin() = 0;
	virtual int GetChildTop(DisplayNode* child) = 0;
	virtual void CalcVerticalMargins() = 0;
	virtual int MaxLineWidth() = 0;
	// The first and last DOM nodes the block covers.
	virtual Node* FirstNode() = 0;
	virtual Node* LastNode() = 0;
	// A child's height or margins changed: positions after it moved.
	virtual void ChildGeometryChanged() {}
	// The room a list item keeps left of its lines for the markers that
	// hang there; part of its box, not of its lines.
	virtual int MarkerHang() { return 0; }

	// The searches a click, a drag and the pointer make, walking the blocks
	// as drawing does. Each answers a new object that the caller owns, or
	// null where the block has none to give.
	virtual Selection* BlockFindSelection(FindSelectionContext* context) { return nullptr; }
	virtual Destination* BlockFindDestination(FindDestinationContext* context) { return nullptr; }
	virtual Hotspot* BlockFindHotspot(FindHotspotContext* context) { return nullptr; }

	int Height() const { return height; }
	// This block's top below its parent's top, as the parent last stacked
	// its children; CompositeDisplayNode::ChildBlocks() brings them up to
	// date first.
	int OffsetTop() const { return offsetTop; }
	int Top();
	int Bottom() { return Top() + Height(); }
	// The area the block's text may use, widened for a hanging indent.
	int DisplayWidth();
	int DisplayLeft();
	void HeightChangedBy(int delta);
	void HeightChangedTo(int newHeight) { HeightChangedBy(newHeight - height); }
	void VerticalMarginsChanged();
	// Asks the director to redraw from this block's top downwards.
	void RefreshAfter();
	// Asks the director to redraw this block alone: for a change that left
	// its height, and so everything below it, where it was.
	void RefreshBlock();
	// This block was laid out again from the given height to the one it
	// has, its margins as they were: it is drawn again from keptAbove
	// (below its top) down, and what follows it only moved.
	void RefreshMovedBelow(int oldHeight, int keptAbove = 0);

protected:
	BlockableDisplayNode* ParentBlock();

private:
	// Only the parent places its children.
	friend class CompositeDisplayNode;

	int height = 0;
	int offsetTop = 0;
};
