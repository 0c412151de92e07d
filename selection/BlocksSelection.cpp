/*
 * Handles a run of sibling blocks from a first to a last one: its outline, removal, typing over,
 * growth and copying. Geometry walks the display siblings, while copying walks the document's
 * nodes; both go forward from the first block until they meet the last. Anonymous blocks have no
 * element of their own, so key handling and restoring need an element at both ends, and ExtendRun
 * picks only elements as new ends. Its static methods also serve BlockElementSelection.
 */
#include "BlocksSelection.h"

#include "CaretKeys.h"
#include "ShownText.h"
#include "actions/CompositeAction.h"
#include "actions/ElementContents.h"
#include "actions/RemoveNodesAction.h"
#include "actions/RestoreBlocksSelectionAction.h"
#include "actions/SelectBetweenBlocksAction.h"
#include "app/DisplayDirector.h"
#include "app/Keys.h"
#include "app/Shape.h"
#include "app/View.h"
#include "display/BlockableDisplayNode.h"
#include "display/ElementDisplayNode.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "dom/XMLStringWriter.h"
#include "foundation/InternalException.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

// The last block must be the first or a later sibling of it. Otherwise the walk in Bounds runs off
// the end and throws.
BlocksSelection::BlocksSelection(BlockableDisplayNode* firstBlock, BlockableDisplayNode* lastBlock)
	: firstBlock(firstBlock), lastBlock(lastBlock)
{
}

// Outline

Rectangle BlocksSelection::Bounds()
{
	int left = firstBlock->DisplayLeft();
	int right = left + firstBlock->DisplayWidth();
	// Blocks may be indented differently, so each can widen the box. Blocks spanning 20 to 100 and
	// 30 to 140 give 20 to 140, and 14 to 146 once the outset and pen are added.
	for (DisplayNode* node = firstBlock;; node = node->NextSibling()) {
		BlockableDisplayNode* block = node ? node->AsBlockableDisplayNode() : nullptr;
		if (!block)
			throw InternalException("BlocksSelection::Bounds: some node wasn't a block!");
		left = std::min(left, block->DisplayLeft());
		right = std::max(right, block->DisplayLeft() + block->DisplayWidth());
		if (node == lastBlock)
			break;
	}
	Rectangle bounds(left, firstBlock->Top(), right, lastBlock->Top() + lastBlock->Height());
	return bounds.InsetBy(-(xOutset + lineSpill), -(yOutset + lineSpill));
}

bool BlocksSelection::IsVisible(Rectangle visible)
{
	return Bounds().Intersects(visible);
}

void BlocksSelection::StrokeOutline(View* view, BPoint origin, Rectangle rect)
{
	view->PushState();
	view->SetPenSize(lineWidth);
	view->SetHighColor(selectionColor);
	view->SetDrawingMode(View::alphaMode);
	Shape shape;
	// Expects a box that already includes the pen's spill, as Bounds and HiliteBounds give it, and
	// takes the spill off to find the path.
	Shape::RoundRect(shape, rect.InsetBy(lineSpill, lineSpill), cornerRadius);
	view->MovePenTo(origin);
	view->StrokeShape(&shape);
	view->PopState();
}

void BlocksSelection::Draw(View* view, BPoint origin)
{
	StrokeOutline(view, origin, Bounds());
}

BPoint BlocksSelection::DragStartPoint(BPoint toward)
{
	Rectangle bounds = Bounds();
	// The drag starts from the middle of the left edge, whatever the direction.
	return BPoint(bounds.left, (bounds.top + bounds.bottom) / 2);
}

// Keys

Node* BlocksSelection::NodeOfBlockAfter(BlockableDisplayNode* block)
{
	DisplayNode* next = block->NextSibling();
	// With no next sibling this cast gives null, as does the test below, and the result is null.
	if (auto* element = dynamic_cast<ElementDisplayNode*>(next))
		return element->GetElement();
	// Loose text or inline elements between blocks: the anonymous block
	// that holds them is found again by the first of them.
	if (BlockableDisplayNode* nextBlock = next ? next->AsBlockableDisplayNode() : nullptr)
		return nextBlock->FirstNode();
	// Null means that the block was the last child, so a caret placed there has nothing after it.
	return nullptr;
}

void BlocksSelection::RemoveBlocks(ElementDisplayNode* first, ElementDisplayNode* last, DisplayDirector* director)
{
	// The root element stays: a document cannot be without one.
	if (!dynamic_cast<Element*>(first->GetElement()->ParentNode()))
		return;
	DoEdit(director, [&](CompositeAction* composite) {
		composite->AddAction(new RemoveNodesAction(first->GetElement(), last->GetElement()));
		// When the parent is not shown by an element node, the blocks are removed without placing
		// a caret.
		if (auto* parent = dynamic_cast<ElementDisplayNode*>(first->Parent()))
			composite->AddAction(new SelectBetweenBlocksAction(parent->GetElement(), NodeOfBlockAfter(last)));
	});
}

void BlocksSelection::AcceptKey(string_slice key, DisplayDirector* director)
{
	// Both ends are checked before any key is looked at, so a run that ends in an anonymous block
	// throws even for a key that would do nothing.
	auto* first = dynamic_cast<ElementDisplayNode*>(firstBlock);
	if (!first)
		throw InternalException("BlocksSelection::AcceptKey: first node isn't an Element.");
	auto* last = dynamic_cast<ElementDisplayNode*>(lastBlock);
	if (!last)
		throw InternalException("BlocksSelection::AcceptKey: last node isn't an Element.");
	if (key == "\t")
		return;
	if (key == "\b" || key == Keys::DelKey) {
		RemoveBlocks(first, last, director);
		return;
	}
	if (key == Keys::LeftArrowKey || key == Keys::RightArrowKey) {
		// Left collapses the run to a selection at its start, Right to one at its end.
		SelectAndScroll(key == Keys::LeftArrowKey ? firstBlock->StartSelection() : lastBlock->EndSelection(), director);
		return;
	}
	if (!CaretKeys::IsTypedText(key))
		return;

	// The run becomes its first block, holding only the typed text.
	Element* element = first->GetElement();
	DoEdit(director, [&](CompositeAction* composite) {
		// Typing over blocks A, B and C removes B to C and then replaces the content of A. A
		// single block must skip the removal, because the node after it lies outside the run.
		if (firstBlock != lastBlock) {
			// What follows the first block may be loose text in an
			// anonymous block; it goes with the rest of the run.
			Node* second = NodeOfBlockAfter(firstBlock);
			if (!second)
				throw InternalException("BlocksSelection::AcceptKey: second node isn't an Element.");
			composite->AddAction(new RemoveNodesAction(second, last->GetElement()));
		}
		ElementContents::AddReplacement(composite, element, key);
	});
}

// Growing and promoting

Selection* BlocksSelection::ExtendRun(Selection* anchor, BlockableDisplayNode* first, BlockableDisplayNode* last,
                                      BPoint point, const char* notBlock)
{
	// The anchor comes back unchanged whenever the run cannot grow, so callers get either it or a
	// new BlocksSelection.
	DisplayNode* parent = first->Parent();
	if (!parent)
		return anchor;
	// A run ends on elements: loose text in an anonymous block under the
	// point stays out until the point reaches the element beyond it.
	if (point.y < first->Top()) {
		// Goes down from the first child to the first block whose bottom is at or below the point.
		// With A at 0 to 30, B at 40 to 90 and the run starting at 100, a point at 35 passes A and
		// makes B the new start.
		bool reached = false;
		for (DisplayNode* node = parent->FirstChild(); node; node = node->NextSibling()) {
			BlockableDisplayNode* block = node->AsBlockableDisplayNode();
			if (!block)
				throw InternalException(notBlock);
			// Meeting the run's own start means that no element lies between it and the point.
			if (block == first)
				return anchor;
			// Once set, the flag stays set, so when the block reached is anonymous the next
			// element towards the run is taken.
			reached = reached || block->Top() + block->Height() >= point.y;
			if (reached && dynamic_cast<ElementDisplayNode*>(block))
				return new BlocksSelection(block, last);
		}
		return anchor;
	}
	if (point.y > last->Top() + last->Height()) {
		// The mirror of the upward case, going back from the last child. With the run ending at
		// 100, C at 110 to 140 and D at 150 to 180, a point at 145 passes over D and makes C the
		// new end.
		bool reached = false;
		for (DisplayNode* node = parent->LastChild(); node; node = node->PreviousSibling()) {
			BlockableDisplayNode* block = node->AsBlockableDisplayNode();
			if (!block)
				throw InternalException(notBlock);
			if (block == last)
				return anchor;
			reached = reached || block->Top() <= point.y;
			if (reached && dynamic_cast<ElementDisplayNode*>(block))
				return new BlocksSelection(first, block);
		}
	}
	// A point between the run's top and bottom changes nothing: this method grows a run but never
	// shortens it.
	return anchor;
}

Selection* BlocksSelection::ExtendTo(BPoint point)
{
	return ExtendRun(this, firstBlock, lastBlock, point, "BlocksSelection::ExtendTo: some sibling is not a block!");
}

void BlocksSelection::Promote(DisplayDirector* director)
{
	// The blocks of a run are siblings, so the first one's parent is the parent of all.
	PromoteFrom(firstBlock->Parent(), director);
}

// Restoring and copying

Action* BlocksSelection::GetRestoreAction()
{
	auto* first = dynamic_cast<ElementDisplayNode*>(firstBlock);
	if (!first)
		throw InternalException("BlocksSelection::GetRestoreAction: firstNode wasn't an ElementDisplayNode.");
	auto* last = dynamic_cast<ElementDisplayNode*>(lastBlock);
	if (!last)
		throw InternalException("BlocksSelection::GetRestoreAction: lastNode wasn't an ElementDisplayNode.");
	return new RestoreBlocksSelectionAction(first->GetElement(), last->GetElement());
}

String BlocksSelection::GetXMLCopy()
{
	auto* first = dynamic_cast<ElementDisplayNode*>(firstBlock);
	if (!first)
		throw InternalException("BlocksSelection::GetXMLCopy: firstNode wasn't an ElementDisplayNode.");
	auto* last = dynamic_cast<ElementDisplayNode*>(lastBlock);
	if (!last)
		throw InternalException("BlocksSelection::GetXMLCopy: lastNode wasn't an ElementDisplayNode.");
	XMLStringWriter writer(nullptr);
	// Walking the document's nodes rather than the blocks also takes in loose text between the
	// elements. The last element is written before the test ends the loop, so it is included.
	for (Node* node = first->GetElement(); node; node = node->NextSibling()) {
		writer.AppendNode(node);
		if (node == last->GetElement())
			break;
	}
	return writer.GetString();
}

String BlocksSelection::GetTextCopy()
{
	auto* first = dynamic_cast<ElementDisplayNode*>(firstBlock);
	auto* last = dynamic_cast<ElementDisplayNode*>(lastBlock);
	// An end without an element gives an empty string here, where GetXMLCopy throws.
	if (!first || !last)
		return String();
	ShownText text(first->GetDisplayDirector());
	// The same walk as in GetXMLCopy, but gathering the shown text instead of markup.
	for (Node* node = first->GetElement(); node; node = node->NextSibling()) {
		text.AddNode(node);
		if (node == last->GetElement())
			break;
	}
	return text.GetString();
}
