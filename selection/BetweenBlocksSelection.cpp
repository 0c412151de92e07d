/*
 * Handles a caret in the gap between two child blocks: it draws the caret, moves it with the arrow
 * keys, and makes a new block there from typed or pasted content or an entered tag name. The place
 * is held as the parent block and the block below the gap; PreviousBlock derives the block above,
 * and Point the caret's position from these. DocParentNode and DocBeforeNode translate the same
 * place into DOM nodes for the edit and restore actions.
 */
#include "BetweenBlocksSelection.h"

#include "CaretKeys.h"
#include "PastedXML.h"
#include "actions/AddCharsAction.h"
#include "actions/CompositeAction.h"
#include "actions/MoveNodesAction.h"
#include "actions/NewElementAction.h"
#include "actions/NewTextAction.h"
#include "actions/RestoreBetweenBlocksSelectionAction.h"
#include "actions/RestoreSelectionAction.h"
#include "app/DisplayDirector.h"
#include "app/Keys.h"
#include "app/View.h"
#include "display/BlockableDisplayNode.h"
#include "display/ElementDisplayNode.h"
#include "display/GeneratedLeafBlock.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "style/StructureRules.h"

#include <algorithm>
#include <memory>

[[maybe_unused]] static constexpr bool useAssertions = true;

// A null beforeBlock means the gap after the parent's last child. parentBlock must not be null, as
// the methods use it unchecked.
BetweenBlocksSelection::BetweenBlocksSelection(BlockableDisplayNode* parentBlock, BlockableDisplayNode* beforeBlock)
	: parentBlock(parentBlock), beforeBlock(beforeBlock)
{
}

BlockableDisplayNode* BetweenBlocksSelection::PreviousBlock()
{
	// Null when nothing precedes the gap or when what does is not a block, so callers have to
	// check.
	DisplayNode* prev = beforeBlock ? beforeBlock->PreviousSibling() : parentBlock->LastChild();
	return prev ? prev->AsBlockableDisplayNode() : nullptr;
}

BPoint BetweenBlocksSelection::Point()
{
	BlockableDisplayNode* prev = PreviousBlock();
	// Between two blocks the caret takes the left edge further out and the middle of the gap: left
	// edges 40 and 60, a bottom of 100 and a top of 120 give (40, 110).
	if (prev && beforeBlock) {
		return BPoint((float) std::min(prev->DisplayLeft(), beforeBlock->DisplayLeft()),
		              (float) ((prev->Bottom() + beforeBlock->Top()) / 2));
	}
	if (prev)
		return BPoint((float) prev->DisplayLeft(), (float) prev->Bottom());
	// With no block above, the caret sits at the top of the block below or, failing that, of the
	// parent.
	BlockableDisplayNode* block = beforeBlock ? beforeBlock : parentBlock;
	return BPoint((float) block->DisplayLeft(), (float) block->Top());
}

Node* BetweenBlocksSelection::DocParentNode()
{
	Node* node = parentBlock->FirstNode();
	// An anonymous block has no DOM node of its own.
	if (dynamic_cast<GeneratedLeafBlock*>(parentBlock) && node)
		return node->ParentNode();
	return node;
}

Node* BetweenBlocksSelection::DocBeforeNode()
{
	return beforeBlock ? beforeBlock->FirstNode() : nullptr;
}

// Drawing

void BetweenBlocksSelection::Draw(View* view, BPoint origin)
{
	BPoint p = Point() + origin;
	view->PushState();
	view->SetPenSize(caretLineWidth);
	view->SetHighColor(selectionColor);
	// The two strokes form a ">" whose tip touches the gap.
	view->StrokeLine(p, BPoint(p.x - caretWidth, p.y - caretHeight));
	view->StrokeLine(p, BPoint(p.x - caretWidth, p.y + caretHeight));
	// A shown label is joined to the caret by a line.
	if (tagEditor) {
		view->SetPenSize(1);
		view->StrokeLine(p, BPoint(TagBounds().left + origin.x, p.y));
		DrawTag(view);
	}
	view->PopState();
}

Rectangle BetweenBlocksSelection::Bounds()
{
	// The tip is the caret's rightmost point, so the box extends by caretWidth to the left only,
	// with one pixel to spare on each side.
	BPoint p = Point();
	return WithTagBounds(Rectangle((int) (p.x - caretWidth - 1), (int) (p.y - caretHeight - 1), (int) (p.x + 1),
	                               (int) (p.y + caretHeight + 1)));
}

bool BetweenBlocksSelection::IsVisible(Rectangle visible)
{
	// Only the tip counts: a caret with just its strokes in view is taken as not visible.
	return visible.Contains(Point());
}

Rectangle BetweenBlocksSelection::TagSpecRect()
{
	// Right of the caret, its bottom a little below the caret's line.
	BPoint p = Point();
	// Left and right are the same: this gives the label a place, not a width.
	int x = (int) (p.x + tagXOffset);
	return Rectangle(x, 0, x, (int) (p.y + tagYOffset));
}

// Keys

void BetweenBlocksSelection::AcceptKey(string_slice key, DisplayDirector* director)
{
	// Tested first so that Backspace, Delete and Return still reach the tag while it is selected;
	// with the caret alone they are ignored below.
	if (TagIsSelected() || key == "\t") {
		TagSelection::AcceptKey(key, director);
		return;
	}
	if (key == "\b" || key == Keys::DelKey || key == "\n")
		return;
	if (key == Keys::LeftArrowKey)
		SelectBackward(director);
	else if (key == Keys::RightArrowKey)
		SelectForward(director);
	else if (CaretKeys::IsTypedText(key))
		InsertText(String(key), director);
}

void BetweenBlocksSelection::SelectForward(DisplayDirector* director)
{
	DisplayNode* node = beforeBlock ? static_cast<DisplayNode*>(beforeBlock) : parentBlock->NextNodeInDoc();
	// Nodes that offer no selection are passed over. If none is left, the selection stays as it
	// was and is only scrolled to.
	for (; node; node = node->NextNodeInDoc()) {
		if (Selection* selection = node->StartSelection()) {
			director->SetSelection(selection);
			break;
		}
	}
	director->ScrollToSelection();
}

void BetweenBlocksSelection::SelectBackward(DisplayDirector* director)
{
	// At the parent's end the search begins with its last child, otherwise with the node before
	// the block below. Taking EndSelection puts the user at the end of what comes before.
	DisplayNode* node = beforeBlock ? beforeBlock->PrevNodeInDoc() : parentBlock->LastChild();
	for (; node; node = node->PrevNodeInDoc()) {
		if (Selection* selection = node->EndSelection()) {
			director->SetSelection(selection);
			break;
		}
	}
	director->ScrollToSelection();
}

void BetweenBlocksSelection::Paste(String text, DisplayDirector* director)
{
	InsertText(text, director);
}

void BetweenBlocksSelection::PasteXML(const PastedXML& xml, DisplayDirector* director)
{
	// Tries three ways in turn: straight into the DOM at the gap, then inside a new element named
	// like the one above, and last the base class's paste.
	if (auto* parentElement = dynamic_cast<Element*>(DocParentNode())) {
		if (xml.PasteInto(director, parentElement, DocBeforeNode(), false))
			return;
	}
	auto* prev = dynamic_cast<ElementDisplayNode*>(PreviousBlock());
	auto* parent = dynamic_cast<ElementDisplayNode*>(parentBlock);
	auto* before = dynamic_cast<ElementDisplayNode*>(beforeBlock);
	if (prev && parent && (!beforeBlock || before)) {
		auto composite = std::make_unique<CompositeAction>();
		composite->AddAction(new RestoreSelectionAction(nullptr));
		auto* newElement = new NewElementAction(prev->GetElement()->TagName(), parent->GetElement(),
		                                        before ? before->GetElement() : nullptr);
		composite->AddAction(newElement);
		// The composite is handed over only once the content has gone in; otherwise the unique_ptr
		// deletes it and the base class takes over.
		if (xml.AddIntoNew(composite.get(), director, prev->GetElement(), newElement->GetNewElement())) {
			director->DoAction(composite.release());
			return;
		}
	}
	Selection::PasteXML(xml, director);
}

void BetweenBlocksSelection::InsertText(String text, DisplayDirector* director)
{
	// Only between element blocks: the new block copies the one above.
	auto* prev = dynamic_cast<ElementDisplayNode*>(PreviousBlock());
	auto* parent = dynamic_cast<ElementDisplayNode*>(parentBlock);
	auto* before = dynamic_cast<ElementDisplayNode*>(beforeBlock);
	// A block below that is not an element block would leave before null, just as a gap at the
	// parent's end does, and the two must not be confused.
	if (!prev || !parent || (beforeBlock && !before))
		return;
	// A copy of a page's head (or anything else it holds once) would be a
	// second one.
	if (StructureRules(director->GetStylesheet()).OccursOnce(prev->GetElement()))
		return;
	// The text may borrow the key's bytes.
	text.detach();
	DoEdit(director, [&](CompositeAction* composite) {
		// Each step needs the one before: the element is made at the gap, a text node is made and
		// moved into it, and the characters are added from offset 0. Typing "a" below a "para"
		// element gives a new "para" holding "a".
		auto* newElement = new NewElementAction(prev->GetElement()->TagName(), parent->GetElement(),
		                                        before ? before->GetElement() : nullptr);
		composite->AddAction(newElement);
		auto* newText = new NewTextAction(parent->GetElement()->OwnerDocument());
		composite->AddAction(newText);
		composite->AddAction(
			new MoveNodesAction(newText->GetText(), newText->GetText(), newElement->GetNewElement(), nullptr));
		composite->AddAction(new AddCharsAction(text, newText->GetText(), 0));
	});
}

// Tag entry, promoting, restoring

void BetweenBlocksSelection::TagNameChanged(String newName, DisplayDirector* director)
{
	DoEdit(director, [&](CompositeAction* composite) {
		// Unlike typed text, this needs no block above, because the name comes from the user and
		// not from a neighbour.
		composite->AddAction(new NewElementAction(newName, DocParentNode(), DocBeforeNode()));
	});
}

void BetweenBlocksSelection::TagEditDone(DisplayDirector* director)
{
	HideTag(director);
}

void BetweenBlocksSelection::Promote(DisplayDirector* director)
{
	// Moves outwards, from the gap to the selection the parent block gives for itself.
	director->SetSelection(parentBlock->GetSelection());
}

Action* BetweenBlocksSelection::GetRestoreAction()
{
	// The place is passed on as DOM nodes, not as the display blocks held here; a null second node
	// again means the gap has no block below.
	return new RestoreBetweenBlocksSelectionAction(DocParentNode(), DocBeforeNode());
}
