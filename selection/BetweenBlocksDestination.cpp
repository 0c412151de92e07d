/*
 * Works out where dragged blocks would land between two children of a block, draws an arrow to
 * that gap, and builds the action that moves or copies them there. The constructor fixes both ends
 * of the arrow, which ArrowBounds and DrawArrow then share. MakeMoveAction turns the display nodes
 * into DOM elements and returns null when a move would change nothing or is impossible.
 */
#include "BetweenBlocksDestination.h"

#include "BlockElementSelection.h"
#include "BlocksSelection.h"
#include "actions/CompositeAction.h"
#include "actions/CopyNodesAction.h"
#include "actions/MoveNodesAction.h"
#include "actions/RestoreSelectionAction.h"
#include "actions/SelectBlockElementsAction.h"
#include "app/View.h"
#include "display/BlockableDisplayNode.h"
#include "display/ElementDisplayNode.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

BetweenBlocksDestination::BetweenBlocksDestination(Selection* selection, BlockableDisplayNode* parentBlock,
                                                   BlockableDisplayNode* afterNode)
	: Destination(selection), parentBlock(parentBlock), afterNode(afterNode)
{
	// The height of the arrow's tip: a block ending at 100 followed by one starting at 110 gives
	// 105.
	int y;
	if (!afterNode)
		y = parentBlock->Top();
	else {
		DisplayNode* next = afterNode->NextSibling();
		BlockableDisplayNode* nextBlock = next ? next->AsBlockableDisplayNode() : nullptr;
		// The middle of the gap, or the foot of the last child.
		y = nextBlock ? (afterNode->Bottom() + nextBlock->Top()) / 2 : afterNode->Bottom();
	}
	// The tip is set first because the drag's start point is worked out from it.
	end = BPoint((float) parentBlock->LeftSpace(), (float) y);
	start = selection->DragStartPoint(end);
}

Rectangle BetweenBlocksDestination::ArrowBounds()
{
	const float halfHead = (float) (arrowheadHeight / 2);
	// The curve bulges left, so the left edge leaves room for the loop beyond both the start and
	// the outer end of the stem. With start.x 100 and end.x 80 the stem decides: 80 - 6 - 18 = 56,
	// less lineSlop.
	float left = std::min(start.x - (float) arrowLoopWidth - lineSlop,
	                      end.x - (float) arrowStem - (float) arrowLoopWidth - lineSlop);
	float right = std::max(start.x + lineSlop, end.x + lineSlop);
	float top = std::min(start.y - lineSlop, end.y - halfHead - lineSlop);
	float bottom = std::max(start.y + lineSlop, end.y + halfHead + lineSlop);
	return Rectangle((int) left, (int) top, (int) right, (int) bottom);
}

void BetweenBlocksDestination::DrawArrow(View* view, BPoint origin)
{
	BPoint from = start + origin;
	BPoint to = end + origin;
	view->PushState();
	view->SetPenSize((int) Destination::arrowLineWidth);
	view->SetHighColor(Destination::arrowColor);
	BPoint stem(to.x - (float) arrowStem, to.y);
	// The two curves meet here, 12 left of halfway between the start and the stem. From (100, 0)
	// to a tip at (86, 40), the stem begins at (80, 40) and mid is (78, 20).
	BPoint mid((from.x + stem.x) / 2 - 12, (from.y + stem.y) / 2);
	BPoint out[4] = {from, BPoint(from.x - 12, from.y), mid, mid};
	view->StrokeBezier(out);
	BPoint back[4] = {mid, mid, BPoint(stem.x - 12, stem.y), stem};
	view->StrokeBezier(back);
	view->StrokeLine(stem, to);
	float halfHead = (float) arrowheadHeight / 2;
	view->StrokeLine(to, BPoint(to.x - (float) arrowheadWidth, to.y - halfHead));
	view->StrokeLine(to, BPoint(to.x - (float) arrowheadWidth, to.y + halfHead));
	view->PopState();
}

Action* BetweenBlocksDestination::MakeMoveAction(bool copy)
{
	Element* first = nullptr;
	Element* last = nullptr;
	// Either kind of selection is reduced to a run of siblings from first to last; a single block
	// is a run of one.
	if (auto* blocks = dynamic_cast<BlocksSelection*>(selection)) {
		auto* firstElement = dynamic_cast<ElementDisplayNode*>(blocks->FirstNode());
		if (!firstElement)
			throw InternalException("BetweenBlocksDestination: selection start is not an Element.");
		auto* lastElement = dynamic_cast<ElementDisplayNode*>(blocks->LastNode());
		if (!lastElement)
			throw InternalException("BetweenBlocksDestination: selection end is not an Element.");
		first = firstElement->GetElement();
		last = lastElement->GetElement();
	}
	else if (auto* block = dynamic_cast<BlockElementSelection*>(selection)) {
		if (!block->GetDisplayNode())
			throw InternalException("BetweenBlocksDestination: BlockElementSelection has no ElementDisplayNode.");
		first = last = block->GetDisplayNode()->GetElement();
	}
	else
		throw InternalException("BetweenBlocksDestination: unhandled selection type.");

	auto* parentElement = dynamic_cast<ElementDisplayNode*>(parentBlock);
	if (!parentElement)
		throw InternalException("BetweenBlocksDestination: parent is not an Element");
	Element* newParent = parentElement->GetElement();
	// The run goes in front of this node. It is null when the parent has no children or afterNode
	// is the last of them.
	Node* before = newParent->FirstChild();
	if (afterNode) {
		auto* afterElement = dynamic_cast<ElementDisplayNode*>(afterNode);
		if (!afterElement)
			throw InternalException("BetweenBlocksDestination: afterNode is not an Element.");
		before = afterElement->GetElement()->NextSibling();
	}

	// Right before or after the run itself a move changes nothing, and the
	// run cannot go into its own middle.
	if (!copy && first->ParentNode() == newParent) {
		// Looks for before inside the run, past its first node. With children A B C D and the run
		// B to D, a drop after B makes before C, so there is no action.
		for (Node* node = first; node; node = node->NextSibling()) {
			if (node == before && node != first)
				return nullptr;
			if (node == last)
				break;
		}
		// With the run B to C, a drop after A makes before B and a drop after C makes it D; both
		// leave the order as it is.
		if (before == first || before == last->NextSibling())
			return nullptr;
	}

	// Allocated only after the checks above, so their exceptions and null returns have nothing to
	// free.
	auto* composite = new CompositeAction();
	composite->AddAction(new RestoreSelectionAction(nullptr));
	Element* newFirst = first;
	Element* newLast = last;
	if (copy) {
		auto* copied = new CopyNodesAction(first, last, newParent, before);
		composite->AddAction(copied);
		// The last step is to select the copy and not the original. The casts rely on copies of
		// elements being elements too.
		newFirst = static_cast<Element*>(copied->FirstNode());
		newLast = static_cast<Element*>(copied->LastNode());
	}
	else
		composite->AddAction(new MoveNodesAction(first, last, newParent, before));
	composite->AddAction(new SelectBlockElementsAction(newFirst, newLast));
	return composite;
}
