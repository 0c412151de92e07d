/*
 * Lets a caret stand in an element without content and gives the element its first text. Typed
 * characters and pasted text both go through InsertText, which makes a text node, attaches it and
 * fills it in one composite edit; a tag name renames the element instead. The element itself comes
 * from GetElement, which climbs the display tree from the placeholder.
 */
#include "EmptyPlaceholderSelection.h"

#include "CaretKeys.h"
#include "PastedXML.h"
#include "actions/AddCharsAction.h"
#include "actions/CompositeAction.h"
#include "actions/MoveNodesAction.h"
#include "actions/NewTextAction.h"
#include "actions/RestoreEmptyPlaceholderSelectionAction.h"
#include "app/DisplayDirector.h"
#include "app/Keys.h"
#include "display/ElementDisplayNode.h"
#include "display/PlaceholderTextDisplayNode.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

EmptyPlaceholderSelection::EmptyPlaceholderSelection(PlaceholderTextDisplayNode* placeholder)
	: BetweenGlyphsSelection(placeholder, nullptr, nullptr, false)
{
}

Element* EmptyPlaceholderSelection::GetElement()
{
	// The direct parent may be another kind of display node, so the climb goes on to the nearest
	// element; running out of parents is an internal error.
	for (DisplayNode* node = textNode->Parent(); node; node = node->Parent()) {
		if (auto* element = dynamic_cast<ElementDisplayNode*>(node))
			return element->GetElement();
	}
	throw InternalException("EmptyPlaceholderSelection: parent isn't an ElementDisplayNode.");
}

void EmptyPlaceholderSelection::Draw(View* view, BPoint origin)
{
	// The element's tag always shows beside the caret.
	if (!HasTagEditor())
		ShowTagWhileDrawing(textNode->GetDisplayDirector());
	BetweenGlyphsSelection::Draw(view, origin);
}

void EmptyPlaceholderSelection::AcceptKey(string_slice key, DisplayDirector* director)
{
	// While the tag is selected even Backspace and Return go to it; only otherwise are they
	// dropped below.
	if (TagIsSelected() || key == "\t") {
		TagSelection::AcceptKey(key, director);
		return;
	}
	// There is no character to delete and no text to break, so these do nothing.
	if (key == "\b" || key == Keys::DelKey || key == "\n")
		return;
	if (key == Keys::RightArrowKey)
		SelectForward(director);
	else if (key == Keys::LeftArrowKey)
		SelectBackward(director);
	else if (CaretKeys::IsTypedText(key))
		InsertText(String(key), director);
}

void EmptyPlaceholderSelection::Paste(String text, DisplayDirector* director)
{
	InsertText(text, director);
}

void EmptyPlaceholderSelection::PasteXML(const PastedXML& xml, DisplayDirector* director)
{
	PasteXMLInto(GetElement(), false, xml, director);
}

void EmptyPlaceholderSelection::InsertText(String text, DisplayDirector* director)
{
	Element* element = GetElement();
	// The text may borrow the key's bytes.
	text.detach();
	DoEdit(director, [&](CompositeAction* composite) {
		// The text node must exist before it can be moved into the element, and the characters go
		// in at its offset 0.
		auto* newText = new NewTextAction(element->OwnerDocument());
		composite->AddAction(newText);
		composite->AddAction(new MoveNodesAction(newText->GetText(), newText->GetText(), element, nullptr));
		composite->AddAction(new AddCharsAction(text, newText->GetText(), 0));
	});
}

Action* EmptyPlaceholderSelection::GetRestoreAction()
{
	// Recorded by element, as there is no text yet to hold an offset.
	return new RestoreEmptyPlaceholderSelectionAction(GetElement());
}

String EmptyPlaceholderSelection::TagName()
{
	return GetElement()->TagName();
}

void EmptyPlaceholderSelection::InsertTag(String tagName, DisplayDirector* director)
{
	// At an empty element a typed name renames it rather than inserting a
	// new one.
	RenameElement(GetElement(), tagName, director);
}
