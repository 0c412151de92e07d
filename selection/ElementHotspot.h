#pragma once

#include "Hotspot.h"
#include "foundation/String.h"

class ElementDisplayNode;

// An element whose stylesheet gives it an "action" or a "link". A click
// runs the action (the stylesheet's expression, evaluated against the
// element) or else opens the link. A link is never evaluated: it is the
// stylesheet's text, or with "attr(name)" the element's attribute, and it
// is only ever handed to the desktop as one URL.
class ElementHotspot : public Hotspot {
public:
	explicit ElementHotspot(ElementDisplayNode* elementNode) : elementNode(elementNode) {}

	void Clicked(DisplayDirector* director) override;

	ElementDisplayNode* GetElementNode() const { return elementNode; }

	// For a value "attr(name)": true, with the name.
	static bool NamesAttribute(const String& value, String* name);

protected:
	ElementDisplayNode* elementNode;
};
