#pragma once

#include "Selection.h"

class BlockableDisplayNode;
class DisplayNode;
class ElementDisplayNode;
class Node;

// A run of sibling blocks, first to last, outlined as one rounded box.
// Typing replaces the run by its first block holding the typed text;
// Backspace and Delete remove it and leave the caret between the blocks
// around it. Dragging grows it a whole sibling block at a time.
class BlocksSelection : public Selection {
public:
	static constexpr int lineWidth = 3;
	static constexpr int xOutset = 4;
	static constexpr int yOutset = 0;
	static constexpr int cornerRadius = 8;
	static constexpr int lineSpill = 2;

	BlocksSelection(BlockableDisplayNode* firstBlock, BlockableDisplayNode* lastBlock);

	BlockableDisplayNode* FirstNode() const { return firstBlock; }
	BlockableDisplayNode* LastNode() const { return lastBlock; }

	void Draw(View* view, BPoint origin) override;
	void AcceptKey(string_slice key, DisplayDirector* director) override;
	// The nearest enclosing node with a selection of its own.
	void Promote(DisplayDirector* director) override;
	Selection* ExtendTo(BPoint point) override;
	Action* GetRestoreAction() override;
	bool CanCopy() override { return true; }
	// The blocks' elements as XML, one after the other.
	String GetXMLCopy() override;
	String GetTextCopy() override;
	Rectangle Bounds() override;
	bool IsVisible(Rectangle visible) override;
	bool NeedsClip() override { return true; }
	// The middle of the outline's left edge.
	BPoint DragStartPoint(BPoint toward) override;

	// What a block run and a block element share. Dragging from the run
	// first..last (the anchor) to the point: the run grown up or down to
	// the sibling under the point, or the anchor itself.
	static Selection* ExtendRun(Selection* anchor, BlockableDisplayNode* first, BlockableDisplayNode* last,
	                            BPoint point, const char* notBlock);
	// Strokes the rounded outline of the rectangle.
	static void StrokeOutline(View* view, BPoint origin, Rectangle rect);
	// The DOM node that the block after this one starts with (where the
	// caret goes once this block is removed); null after the last block.
	static Node* NodeOfBlockAfter(BlockableDisplayNode* block);
	// Removes the elements and leaves the caret where they stood: between
	// the blocks of their parent element.
	static void RemoveBlocks(ElementDisplayNode* first, ElementDisplayNode* last, DisplayDirector* director);

private:
	BlockableDisplayNode* firstBlock;
	BlockableDisplayNode* lastBlock;
};
