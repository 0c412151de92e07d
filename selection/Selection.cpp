/*
 * Supplies what a selection does unless a derived class overrides it: it takes no special keys,
 * copies and pastes nothing, and works out its hit test and drag start from the virtual Bounds().
 * Static helpers climb from a display node through its parents to find a position or a larger
 * selection. DoEdit() gathers the steps of an edit in one composite and gives it to the director
 * in a single call.
 */
#include "Selection.h"

#include "display/BlockableDisplayNode.h"
#include "PastedXML.h"
#include "actions/CompositeAction.h"
#include "actions/RestoreSelectionAction.h"
#include "app/DisplayDirector.h"
#include "display/DisplayNode.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void Selection::Promote(DisplayDirector* director)
{
}

bool Selection::HandleSpecialKey(string_slice key, DisplayDirector* director)
{
	return false;
}

bool Selection::CanCopy()
{
	return false;
}

String Selection::GetXMLCopy()
{
	return String();
}

String Selection::GetTextCopy()
{
	return String();
}

bool Selection::CanPaste()
{
	return false;
}

void Selection::Paste(String text, DisplayDirector* director)
{
}

void Selection::PasteXML(const PastedXML& xml, DisplayDirector* director)
{
	// Empty text stops here, so an override of Paste() is not called with it from this path.
	if (!xml.Text().empty())
		Paste(xml.Text(), director);
}

bool Selection::ContainsPoint(BPoint point)
{
	return Bounds().Contains(point);
}

BPoint Selection::DragStartPoint(BPoint toward)
{
	Rectangle bounds = Bounds();
	return BPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
}

BPoint Selection::BlockOrigin(DisplayNode* node)
{
	for (; node; node = node->Parent()) {
		if (node->GetDisplayType() != DisplayType::Block)
			continue;
		BlockableDisplayNode* block = node->AsBlockableDisplayNode();
		// A block of another kind ends the climb, and the result is (0, 0) rather than the
		// position of a block further out.
		if (!block)
			break;
		return BPoint(block->LeftSpace(), block->Top());
	}
	return BPoint(0, 0);
}

void Selection::SelectAndScroll(Selection* selection, DisplayDirector* director)
{
	if (selection)
		director->SetSelection(selection);
	director->ScrollToSelection();
}

void Selection::PromoteFrom(DisplayNode* node, DisplayDirector* director)
{
	for (; node; node = node->Parent()) {
		if (Selection* larger = node->GetSelection()) {
			director->SetSelection(larger);
			return;
		}
	}
}

void Selection::DoEdit(DisplayDirector* director, const std::function<void(CompositeAction*)>& addSteps)
{
	auto* composite = new CompositeAction();
	try {
		composite->AddAction(new RestoreSelectionAction(nullptr));
		addSteps(composite);
	}
	catch (...) {
		// DoAction() has not been reached, so the composite still belongs to this method and must
		// be freed before the exception goes on.
		delete composite;
		throw;
	}
	director->DoAction(composite);
}
