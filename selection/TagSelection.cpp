/*
 * Runs the life of a selection's tag label, from creation through typing to confirming or dropping
 * the name. Keys reach the TagEditor while its name is selected; ConfirmTag() then keeps it open,
 * ends the edit, or passes a new name to the virtual TagNameChanged(). Redraws are asked for
 * through Bounds(), which derived classes can extend with WithTagBounds(). The remaining helpers
 * rename, fill, paste into or copy out a whole element, and hand renames and replacements to the
 * director as actions.
 */
#include "TagSelection.h"

#include "PastedXML.h"
#include "ShownText.h"
#include "TagEditor.h"
#include "actions/ChangeElementTagNameAction.h"
#include "actions/ElementContents.h"
#include "actions/RestoreSelectionAction.h"
#include "app/DisplayDirector.h"
#include "app/Keys.h"
#include "app/View.h"
#include "display/DisplayNode.h"
#include "dom/Element.h"
#include "dom/XMLNameRules.h"
#include "dom/XMLStringWriter.h"
#include "foundation/Error.h"

#include <string>

[[maybe_unused]] static constexpr bool useAssertions = true;

TagSelection::~TagSelection()
{
	// No redraw is asked for, unlike in HideTag(): the derived part is already gone here, and
	// Bounds() is pure virtual at this level.
	delete tagEditor;
}

void TagSelection::AcceptKey(string_slice key, DisplayDirector* director)
{
	if (!TagIsSelected()) {
		if (key == "\t")
			SelectTag(director);
		return;
	}
	if (key == "\n" || key == "\t") {
		ConfirmTag(director);
		return;
	}
	// The label grows or shrinks with the name: both its old and its new
	// box need drawing.
	director->RefreshDocRect(Bounds());
	tagEditor->KeyDown(key);
	director->RefreshDocRect(Bounds());
}

void TagSelection::ConfirmTag(DisplayDirector* director)
{
	String typed = tagEditor->TagName().trim();
	// Confirming an empty name counts as giving up the edit, and the old name comes back.
	if (typed.empty()) {
		RestoreTag(director);
		TagEditDone(director);
		return;
	}
	// A name that is no XML name would make the saved file unreadable:
	// the label stays open with the name selected, to be typed again.
	if (const char* problem = XMLNameRules::ElementNameProblem(typed)) {
		tagEditor->Select();
		director->RefreshDocRect(Bounds());
		std::string message = "\u201C" + std::string(typed.data(), typed.length()) +
		                      "\u201D can\u2019t be the name of an element: " + problem;
		Error::ShowError(message.c_str());
		return;
	}
	// The trimmed name is compared, so " p " typed over "p" changes nothing. TagNameChanged() may
	// delete the editor, as RenameElement() does through HideTag(), so nothing may use tagEditor
	// after it.
	if (typed != TagName())
		TagNameChanged(typed, director);
	else
		TagEditDone(director);
}

bool TagSelection::HandleSpecialKey(string_slice key, DisplayDirector* director)
{
	if (key != Keys::EscKey || !TagIsSelected())
		return false;
	DisplayDirector::RefreshCycle cycle(director);
	RestoreTag(director);
	TagEditDone(director);
	return true;
}

void TagSelection::TagEditDone(DisplayDirector* director)
{
	DeselectTag(director);
}

bool TagSelection::MakeTagEditor(DisplayDirector* director)
{
	if (tagEditor)
		return false;
	if (!director || !director->ShowsTagLabels())
		return false;
	tagEditor = new TagEditor(TagName(), this, director);
	return true;
}

void TagSelection::ShowTag(DisplayDirector* director)
{
	if (MakeTagEditor(director))
		director->RefreshDocRect(Bounds());
}

void TagSelection::ShowTagWhileDrawing(DisplayDirector* director)
{
	MakeTagEditor(director);
}

void TagSelection::HideTag(DisplayDirector* director)
{
	if (!tagEditor)
		return;
	// The area is read while the label still counts in Bounds(), and the pointer is cleared before
	// the redraw is asked for, so drawing cannot reach the deleted editor.
	Rectangle old = Bounds();
	delete tagEditor;
	tagEditor = nullptr;
	director->RefreshDocRect(old);
}

void TagSelection::SelectTag(DisplayDirector* director)
{
	ShowTag(director);
	if (!tagEditor)
		return;
	tagEditor->Select();
	director->RefreshDocRect(Bounds());
}

void TagSelection::DeselectTag(DisplayDirector* director)
{
	if (!tagEditor)
		return;
	tagEditor->Deselect();
	director->RefreshDocRect(Bounds());
}

void TagSelection::RestoreTag(DisplayDirector* director)
{
	if (!tagEditor)
		return;
	DisplayDirector::RefreshCycle cycle(director);
	director->RefreshDocRect(Bounds());
	// The editor's selection refers to the old name's glyphs, so it is dropped before the text is
	// replaced.
	tagEditor->SetSelection(nullptr);
	tagEditor->SetTagName(TagName());
	director->RefreshDocRect(Bounds());
}

bool TagSelection::TagIsSelected()
{
	return tagEditor && tagEditor->IsSelected();
}

Rectangle TagSelection::TagBounds()
{
	return tagEditor ? tagEditor->Bounds() : Rectangle();
}

Rectangle TagSelection::WithTagBounds(Rectangle bounds)
{
	return tagEditor ? bounds | tagEditor->DrawnBounds() : bounds;
}

void TagSelection::DrawTag(View* view)
{
	if (tagEditor)
		tagEditor->DrawOn(view);
}

// Whole elements

void TagSelection::RenameElement(Element* element, String newName, DisplayDirector* director)
{
	HideTag(director);
	if (newName.empty() || newName == element->TagName())
		return;
	director->DoAction(new RestoreSelectionAction(new ChangeElementTagNameAction(element, newName)));
}

void TagSelection::ReplaceElementContents(Element* element, String text, DisplayDirector* director)
{
	// The lambda may capture by reference since DoEdit() runs it before returning.
	DoEdit(director, [&](CompositeAction* composite) { ElementContents::AddReplacement(composite, element, text); });
}

void TagSelection::PasteXMLInto(Element* element, bool replacing, const PastedXML& xml, DisplayDirector* director)
{
	// The fallback names the base version outright: a virtual call could come back here from an
	// override of PasteXML() that uses this helper.
	if (!xml.PasteInto(director, element, nullptr, replacing))
		Selection::PasteXML(xml, director);
}

String TagSelection::ElementXML(Element* element)
{
	XMLStringWriter writer(element);
	writer.Write();
	return writer.GetString();
}

String TagSelection::ElementShownText(Element* element, DisplayDirector* director)
{
	ShownText text(director);
	text.AddNode(element);
	return text.GetString();
}

void TagSelection::SelectEdge(DisplayNode* node, bool atStart, DisplayDirector* director)
{
	// Without a selection at that edge the current one stays, and the page still scrolls to it.
	SelectAndScroll(atStart ? node->StartSelection() : node->EndSelection(), director);
}
