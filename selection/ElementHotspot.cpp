/*
 * Turns a click on an element into its stylesheet action or, if there is none or it evaluates to
 * nothing, into following its link.
 */
#include "ElementHotspot.h"

#include "app/DisplayDirector.h"
#include "display/ElementDisplayNode.h"
#include "dom/Element.h"
#include "style/EditStylesheet.h"
#include "LinkFollower.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

bool ElementHotspot::NamesAttribute(const String& value, String* name)
{
	static const String prefix("attr(");
	if (!value.startsWith(prefix))
		return false;
	// The last character is taken for the closing parenthesis: "attr(href)" has 10 bytes, less 5
	// and 1 leaves 4, "href". A bare "attr(" gives an empty name.
	unsigned int length = value.length() > prefix.length() ? value.length() - prefix.length() - 1 : 0;
	*name = value.substr(prefix.length(), length);
	return true;
}

void ElementHotspot::Clicked(DisplayDirector* director)
{
	EditStylesheet* stylesheet = director->GetStylesheet();
	if (!stylesheet)
		return;
	Element* element = elementNode->GetElement();
	String tagName = element->TagName();

	String action = stylesheet->PropertyForElement("action", tagName);
	if (!action.empty())
		action = elementNode->Eval(action);
	if (!action.empty()) {
		director->DoDocAction(action);
		return;
	}

	String link = stylesheet->PropertyForElement("link", tagName);
	String attribute;
	if (NamesAttribute(link, &attribute))
		link = element->GetAttribute(attribute);
	if (!link.empty())
		LinkFollower::Follow(director, link);
}
