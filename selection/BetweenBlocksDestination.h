#pragma once

#include "Destination.h"

class BlockableDisplayNode;

// A drop between two child blocks of a block: right after afterNode, or
// before the first child when afterNode is null. The arrow bulges out left
// of the blocks and points right at the gap.
class BetweenBlocksDestination : public Destination {
public:
	static constexpr int arrowheadWidth = 6;
	static constexpr int arrowheadHeight = 8;
	static constexpr int arrowLoopWidth = 18;
	static constexpr int arrowStem = 6;
	static constexpr float lineSlop = Destination::arrowLineWidth / 2;

	BetweenBlocksDestination(Selection* selection, BlockableDisplayNode* parentBlock, BlockableDisplayNode* afterNode);

	Rectangle ArrowBounds() override;
	void DrawArrow(View* view, BPoint origin) override;
	Action* GetMoveAction() override { return MakeMoveAction(false); }
	Action* GetCopyAction() override { return MakeMoveAction(true); }

	BlockableDisplayNode* ParentBlock() const { return parentBlock; }
	BlockableDisplayNode* AfterNode() const { return afterNode; }
	BPoint Start() const { return start; }
	BPoint End() const { return end; }

private:
	Action* MakeMoveAction(bool copy);

	BlockableDisplayNode* parentBlock;
	BlockableDisplayNode* afterNode;
	BPoint start;
	BPoint end;
};
