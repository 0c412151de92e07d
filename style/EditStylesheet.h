#pragma once

#include "foundation/String.h"

class Element;

// Property lookup by element name. Answers are raw text (possibly holding
// expressions); the empty text means "not set".
class EditStylesheet {
public:
	virtual ~EditStylesheet() = default;
	virtual String PropertyForElement(string_slice property, string_slice elementName) = 0;
	// The "display-contents" template of the element's entry, or null.
	virtual Element* ContentsTemplateForElement(string_slice elementName) = 0;
};
