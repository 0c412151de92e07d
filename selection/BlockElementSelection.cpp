#include "BlockElementSelection.h"

#include "BlocksSelection.h"
#include "CaretKeys.h"
#include "PastedXML.h"
#include "ShownText.h"
#include "actions/ChangeElementTagNameAction.h"
#include "actions/CompositeAction.h"
#include "actions/ElementContents.h"
#include "actions/RestoreBlockElementSelectionAction.h"
#include "actions/RestoreSelectionAction.h"
#include "app/DisplayDirector.h"
#include "app/BRegion.h"
#include "app/Keys.h"
#include "app/View.h"
#include "display/ElementDisplayNode.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "dom/XMLStringWriter.h"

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
	return bounds.InsetBy(-(xOutset + lineSpill), -(yOutset + lineSpill));
}

Rectangle BlockElementSelection::Bounds()
{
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
		BRegion clip(Rectangle(0, 0, 32767, 32767));
		clip.Exclude(TagBounds().OffsetByCopy(origin.x, origin.y));
		view->ConstrainClippingRegion(&clip);
	}
	try {
		BlocksSelection::StrokeOutline(view, origin, HiliteBounds());
	}
	catch (...) {
		view->PopState();
		throw;
	}
	view->PopState();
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
	if (TagIsSelected() || key == "\t") {
		TagSelection::AcceptKey(key, director);
		return;
	}
	if (key == "\b" || key == Keys::DelKey)
		BlocksSelection::RemoveBlocks(elementNode, elementNode, director);
	else if (key == Keys::LeftArrowKey || key == Keys::RightArrowKey) {
		Selection* caret = key == Keys::LeftArrowKey ? elementNode->StartSelection() : elementNode->EndSelection();
		if (caret)
			director->SetSelection(caret);
		director->ScrollToSelection();
	}
	else if (CaretKeys::IsTypedText(key))
		ReplaceContents(String(key), director);
}

void BlockElementSelection::Paste(String text, DisplayDirector* director)
{
	ReplaceContents(text, director);
}

void BlockElementSelection::PasteXML(const PastedXML& xml, DisplayDirector* director)
{
	if (!xml.PasteInto(director, GetElement(), nullptr, true))
		Selection::PasteXML(xml, director);
}

void BlockElementSelection::ReplaceContents(String text, DisplayDirector* director)
{
	auto* composite = new CompositeAction();
	try {
		composite->AddAction(new RestoreSelectionAction(nullptr));
		ElementContents::AddReplacement(composite, GetElement(), text);
	}
	catch (...) {
		delete composite;
		throw;
	}
	director->DoAction(composite);
}

void BlockElementSelection::TagNameChanged(String newName, DisplayDirector* director)
{
	HideTag(director);
	if (newName.empty() || newName == TagName())
		return;
	director->DoAction(new RestoreSelectionAction(new ChangeElementTagNameAction(GetElement(), newName)));
}

// Growing, promoting, restoring, copying

Selection* BlockElementSelection::ExtendTo(BPoint point)
{
	return BlocksSelection::ExtendRun(this, elementNode, elementNode, point,
	                                  "BlockElementSelection::ExtendTo: some sibling is not a block!");
}

void BlockElementSelection::Promote(DisplayDirector* director)
{
	BlocksSelection::PromoteFrom(elementNode->Parent(), director);
}

Action* BlockElementSelection::GetRestoreAction()
{
	return new RestoreBlockElementSelectionAction(GetElement());
}

String BlockElementSelection::GetXMLCopy()
{
	XMLStringWriter writer(GetElement());
	writer.Write();
	return writer.GetString();
}

String BlockElementSelection::GetTextCopy()
{
	ShownText text(elementNode->GetDisplayDirector());
	text.AddNode(GetElement());
	return text.GetString();
}
