/*
 * Lets an inline element be selected, drawn and edited as a whole. Geometry comes from a
 * GlyphsHilite over the element's glyphs, with the tag label added by the TagSelection base. Keys
 * and pasted text end in edits of the element itself: removal, new contents or a new name. The
 * display node is held as a plain pointer, so it must outlive the selection's use of it.
 */
#include "InlineElementSelection.h"

#include "CaretKeys.h"
#include "GlyphsHilite.h"
#include "GlyphsSelection.h"
#include "actions/CompositeAction.h"
#include "actions/RemoveNodesAction.h"
#include "actions/RestoreInlineElementSelectionAction.h"
#include "app/DisplayDirector.h"
#include "app/Keys.h"
#include "display/ElementDisplayNode.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

InlineElementSelection::InlineElementSelection(ElementDisplayNode* elementNode)
	: elementNode(elementNode),
	  hilite(std::make_unique<GlyphsHilite>(elementNode->FirstSelectableGlyph(), elementNode->LastSelectableGlyph(),
                                            selectionColor))
{
}

// Defined here because the unique_ptr needs the complete GlyphsHilite to delete it, and the header
// only declares that class.
InlineElementSelection::~InlineElementSelection() = default;

Element* InlineElementSelection::GetElement() const
{
	return elementNode->GetElement();
}

void InlineElementSelection::Draw(View* view, BPoint origin)
{
	// An inline element always shows its tag name; the outline keeps clear
	// of the label.
	if (!HasTagEditor())
		ShowTagWhileDrawing(elementNode->GetDisplayDirector());
	hilite->Draw(view, origin, TagBounds());
	DrawTag(view);
}

Rectangle InlineElementSelection::Bounds()
{
	return WithTagBounds(hilite->Bounds());
}

bool InlineElementSelection::IsVisible(Rectangle visible)
{
	// Only the outline counts: a tag label in view by itself does not make the selection visible.
	return hilite->IsVisible(visible);
}

BPoint InlineElementSelection::DragStartPoint(BPoint toward)
{
	return hilite->DragStartPoint(toward);
}

Rectangle InlineElementSelection::TagSpecRect()
{
	return hilite->TagSpecRect();
}

String InlineElementSelection::TagName()
{
	return GetElement()->TagName();
}

Action* InlineElementSelection::GetRestoreAction()
{
	return new RestoreInlineElementSelectionAction();
}

void InlineElementSelection::AcceptKey(string_slice key, DisplayDirector* director)
{
	// This test has to come first: while the tag is selected, Backspace and typed characters
	// belong to the name, and further down they would remove the element or replace its contents.
	if (TagIsSelected() || key == "\t") {
		TagSelection::AcceptKey(key, director);
		return;
	}
	// Enter is swallowed here, so it can't reach the typed text case and replace the contents.
	if (key == "\n")
		return;
	if (key == "\b" || key == Keys::DelKey) {
		Element* element = GetElement();
		// The element is both the first and the last node of the range, so just this one node
		// goes.
		DoEdit(director,
		       [&](CompositeAction* composite) { composite->AddAction(new RemoveNodesAction(element, element)); });
	}
	else if (key == Keys::RightArrowKey || key == Keys::LeftArrowKey)
		SelectEdge(elementNode, key == Keys::LeftArrowKey, director);
	else if (CaretKeys::IsTypedText(key))
		ReplaceContents(String(key), director);
}

void InlineElementSelection::Paste(String text, DisplayDirector* director)
{
	ReplaceContents(text, director);
}

void InlineElementSelection::PasteXML(const PastedXML& xml, DisplayDirector* director)
{
	PasteXMLInto(GetElement(), true, xml, director);
}

void InlineElementSelection::ReplaceContents(String text, DisplayDirector* director)
{
	ReplaceElementContents(GetElement(), text, director);
}

void InlineElementSelection::TagNameChanged(String newName, DisplayDirector* director)
{
	RenameElement(GetElement(), newName, director);
}

void InlineElementSelection::Promote(DisplayDirector* director)
{
	// Up to the element, then the blocks around it.
	PromoteFrom(elementNode->Parent(), director);
}

Selection* InlineElementSelection::ExtendTo(BPoint point)
{
	// The run grows from the element's own text; one that shows only
	// generated text (its placeholder) stays as it is.
	GlyphRef first = GlyphsSelection::DocumentGlyph(elementNode, true);
	GlyphRef last = GlyphsSelection::DocumentGlyph(elementNode, false);
	if (!first.IsValid() || !last.IsValid())
		return this;
	// The run starts out from this selection's own outline, with the element's node given for both
	// ends.
	return GlyphsSelection::ExtendRun(this, hilite.get(), first, last, elementNode, elementNode, point);
}

String InlineElementSelection::GetXMLCopy()
{
	return ElementXML(GetElement());
}

String InlineElementSelection::GetTextCopy()
{
	return ElementShownText(GetElement(), elementNode->GetDisplayDirector());
}
