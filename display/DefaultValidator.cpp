/*
 * Checks a list of node kinds against one parent element, comparing the display value of each kind
 * with the way the parent is shown now, and stops at the first misfit.
 */
#include "DefaultValidator.h"

#include "DisplayType.h"
#include "ElementDisplayNode.h"
#include "app/DisplayDirector.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"
#include "style/EditStylesheet.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

bool DefaultValidator::AllowsContents(Element* element, NodeTypeList kinds)
{
	auto* display = dynamic_cast<ElementDisplayNode*>(director->DisplayNodeFor(element, true));
	if (!display)
		throw InternalException("DefaultValidator::AllowsContents: parent has no DisplayNode.");
	bool inlineAllowed = display->GetDisplayType() == DisplayType::Inline || display->IsLeafBlock();
	// Exactly one of the two flags is true, so a list mixing "#text" with a block tag fails under
	// either kind of parent, while an empty list passes.
	bool blockAllowed = !inlineAllowed;

	EditStylesheet* stylesheet = director->GetStylesheet();
	for (kinds.Rewind(); kinds.IteratorValid(); kinds.Step()) {
		String kind = kinds.CurNodeType();
		String kindDisplay = kind == "#text" ? String("inline") : stylesheet->PropertyForElement("display", kind);
		if (kindDisplay == "inline") {
			if (!inlineAllowed)
				return false;
		}
		else if (kindDisplay == "block") {
			if (!blockAllowed)
				return false;
		}
		else
			return false;
	}
	return true;
}
