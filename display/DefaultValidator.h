#pragma once

#include "Validator.h"

class DisplayDirector;

// Needs no schema: what may go where follows from the stylesheet's
// "display" values and from what the display tree made of the element.
// Inline content (text and "inline" tags) may go only into an inline
// element or a leaf block, "block" tags only into a block holding blocks;
// a tag with any other display, or none, goes nowhere.
class DefaultValidator final : public Validator {
public:
	explicit DefaultValidator(DisplayDirector* director) : director(director) {}

	bool AllowsContents(Element* element, NodeTypeList kinds) override;

private:
	DisplayDirector* director;
};
