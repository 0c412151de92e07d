/*
 * Selects one block element, draws its outline and label, and turns keys and pastes into edits of
 * the element. Removal, the outline's stroke and growth into a run come from static methods of
 * BlocksSelection, so one block and a run of blocks act alike. While the tag is selected, keys go
 * to TagSelection instead of the block.
 */
#include "BlockElementSelection.h"

#include "BlocksSelection.h"
#include "CaretKeys.h"
#include "actions/RestoreBlockElementSelectionAction.h"
#include "app/DisplayDirector.h"
#include "app/BRegion.h"
#include "app/Keys.h"
#include "app/View.h"
#include "display/ElementDisplayNode.h"
#include "dom/Element.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

BlockElementSelection::BlockElementSelection(ElementDisplayNode* elementNode) : elementNode(elementNode)
{
}

Element* BlockElementSelection::GetElement() const
{
	return elementNode->GetElement();
}

// Outline

Rectangle BlockElementSelection::HiliteBounds()
{
	int left = elementNode->DisplayLeft();
	int top = elementNode->Top();
	Rectangle bounds(left, top, left + elementNode->DisplayWidth(), top + elementNode->Height());
	// Adds 6 at each side and 2 above and below, which leaves room for the thick pen as well as
	// the outset.
	return bounds.InsetBy(-(xOutset + lineSpill), -(yOutset + lineSpill));
}

Rectangle BlockElementSelection::Bounds()
{
	// The label is part of the bounds, so IsVisible also holds when only the label is in view.
	return WithTagBounds(HiliteBounds());
}

bool BlockElementSelection::IsVisible(Rectangle visible)
{
	return Bounds().Intersects(visible);
}

void BlockElementSelection::Draw(View* view, BPoint origin)
{
	// A block element always shows its tag name; the outline keeps clear
	// of the label.
	if (!HasTagEditor())
		ShowTagWhileDrawing(elementNode->GetDisplayDirector());
	view->PushState();
	if (tagEditor) {
		// Starts from a very large area and cuts the label's box out of it. The label's box is
		// moved by the origin first, as the clip is set in the view's coordinates.
		BRegion clip(Rectangle(0, 0, 32767, 32767));
		clip.Exclude(TagBounds().OffsetByCopy(origin.x, origin.y));
		view->ConstrainClippingRegion(&clip);
	}
	try {
		BlocksSelection::StrokeOutline(view, origin, HiliteBounds());
	}
	catch (...) {
		// The state pushed above must come off even when stroking throws, or the clip would stay
		// on the view.
		view->PopState();
		throw;
	}
	view->PopState();
	// Drawn after the pop, because the clip above leaves out the label's own area.
	DrawTag(view);
}

BPoint BlockElementSelection::DragStartPoint(BPoint toward)
{
	Rectangle bounds = Bounds();
	return BPoint(bounds.left, (bounds.top + bounds.bottom) / 2);
}

Rectangle BlockElementSelection::TagSpecRect()
{
	// The tag sits on the outline's top edge, in from its left end.
	Rectangle hilite = HiliteBounds();
	// Both sides get the same x, so the rectangle has no width. An outline box at left 14 and top
	// 48 gives x 22 and a bottom of 58.
	float left = hilite.left + tagXInset;
	return Rectangle(left, 0.0f, left, hilite.top + tagYInset);
}

String BlockElementSelection::TagName()
{
	return GetElement()->TagName();
}

// Keys

void BlockElementSelection::AcceptKey(string_slice key, DisplayDirector* director)
{
	// Tab goes to the tag even when it is not yet selected. Testing this before the rest keeps
	// Backspace in a tag name from removing the block.
	if (TagIsSelected() || key == "\t") {
		TagSelection::AcceptKey(key, director);
		return;
	}
	if (key == "\b" || key == Keys::DelKey)
		BlocksSelection::RemoveBlocks(elementNode, elementNode, director);
	else if (key == Keys::LeftArrowKey || key == Keys::RightArrowKey)
		SelectEdge(elementNode, key == Keys::LeftArrowKey, director);
	else if (CaretKeys::IsTypedText(key))
		ReplaceContents(String(key), director);
}

void BlockElementSelection::Paste(String text, DisplayDirector* director)
{
	ReplaceContents(text, director);
}

void BlockElementSelection::PasteXML(const PastedXML& xml, DisplayDirector* director)
{
	PasteXMLInto(GetElement(), true, xml, director);
}

void BlockElementSelection::ReplaceContents(String text, DisplayDirector* director)
{
	ReplaceElementContents(GetElement(), text, director);
}

void BlockElementSelection::TagNameChanged(String newName, DisplayDirector* director)
{
	RenameElement(GetElement(), newName, director);
}

// Growing, promoting, restoring, copying

Selection* BlockElementSelection::ExtendTo(BPoint point)
{
	// The block is passed as both ends of a run of one. The result is this same selection when the
	// point reaches no further element.
	return BlocksSelection::ExtendRun(this, elementNode, elementNode, point,
	                                  "BlockElementSelection::ExtendTo: some sibling is not a block!");
}

void BlockElementSelection::Promote(DisplayDirector* director)
{
	// Starts at the parent, since the element itself is already selected.
	PromoteFrom(elementNode->Parent(), director);
}

Action* BlockElementSelection::GetRestoreAction()
{
	return new RestoreBlockElementSelectionAction(GetElement());
}

String BlockElementSelection::GetXMLCopy()
{
	return ElementXML(GetElement());
}

String BlockElementSelection::GetTextCopy()
{
	return ElementShownText(GetElement(), elementNode->GetDisplayDirector());
}
