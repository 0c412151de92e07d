/*
 * Derives a block's width and left edge from its parent, finds its top through the parent's
 * stacking, and carries height and margin changes up the tree. Widths and edges are worked out
 * anew on each call, while heights are stored and adjusted by differences. The refresh methods
 * read the current geometry, so they belong after layout, and they throw without a director.
 */
#include "BlockableDisplayNode.h"

#include "app/DisplayDirector.h"
#include "app/Rectangle.h"
#include "foundation/InternalException.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

BlockableDisplayNode* BlockableDisplayNode::ParentBlock()
{
	// A missing parent throws as well, so a root block cannot use the Width and LeftSpace below.
	BlockableDisplayNode* block = Parent() ? Parent()->AsBlockableDisplayNode() : nullptr;
	if (!block)
		throw InternalException("BlockableDisplayNode has non-block parent.");
	return block;
}

int BlockableDisplayNode::Width()
{
	return ParentBlock()->Width() - GetPropertyInPixels("margin-left", false) -
	       GetPropertyInPixels("margin-right", false);
}

int BlockableDisplayNode::LeftSpace()
{
	return ParentBlock()->LeftSpace() + GetPropertyInPixels("margin-left", false);
}

int BlockableDisplayNode::Top()
{
	if (!Parent())
		return 0;
	return ParentBlock()->GetChildTop(this);
}

int BlockableDisplayNode::DisplayWidth()
{
	// Width 500, hang 20 and indent -30 give 550; DisplayLeft moves left by the same 50, so the
	// right edge stays.
	return Width() + MarkerHang() - std::min(0, GetPropertyInPixels("text-indent", true));
}

int BlockableDisplayNode::DisplayLeft()
{
	return LeftSpace() - MarkerHang() + std::min(0, GetPropertyInPixels("text-indent", true));
}

void BlockableDisplayNode::HeightChangedBy(int delta)
{
	if (delta == 0)
		return;
	// Ancestors grow by the same difference without being laid out again.
	height += delta;
	for (DisplayNode* node = Parent(); node; node = node->Parent()) {
		if (BlockableDisplayNode* block = node->AsBlockableDisplayNode()) {
			block->height += delta;
			block->ChildGeometryChanged();
		}
	}
}

void BlockableDisplayNode::VerticalMarginsChanged()
{
	CalcVerticalMargins();
	DisplayNode* parent = Parent();
	if (!parent)
		return;
	// Only an outer child's margins can collapse through the parent's edges.
	if (parent->FirstChild() == this || parent->LastChild() == this) {
		if (BlockableDisplayNode* block = parent->AsBlockableDisplayNode())
			block->VerticalMarginsChanged();
	}
}

void BlockableDisplayNode::RefreshAfter()
{
	DisplayDirector* director = GetDisplayDirector();
	if (!director)
		throw InternalException("BlockableDisplayNode::RefreshDocAfter(): not attached to director.");
	director->RefreshDocAfter(Top());
}

void BlockableDisplayNode::RefreshMovedBelow(int oldHeight, int keptAbove)
{
	DisplayDirector* director = GetDisplayDirector();
	if (!director)
		throw InternalException("BlockableDisplayNode::RefreshMovedBelow(): not attached to director.");
	int top = Top();
	// Top 100, keptAbove 10 and a height going from 40 to 60 pass 110, 140 and 160.
	director->RefreshDocMoved(top + keptAbove, top + oldHeight, top + Height());
}

void BlockableDisplayNode::RefreshBlock()
{
	DisplayDirector* director = GetDisplayDirector();
	if (!director)
		throw InternalException("BlockableDisplayNode::RefreshBlock(): not attached to director.");
	// The bottom is the last row: top 100 and height 20 give 119. Height 0 still covers one row.
	int top = Top();
	director->RefreshDocRect(Rectangle((float) DisplayLeft(), (float) top, (float) (DisplayLeft() + DisplayWidth()),
	                                   (float) (top + std::max(Height(), 1) - 1)));
}
