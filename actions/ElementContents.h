#pragma once

#include "foundation/string_slice.h"

class CompositeAction;
class Element;

// The steps that make an element hold just the given text: its children
// go, and a new text with the characters takes their place. Typing over
// an element or a run of blocks builds its edit from them.
class ElementContents {
public:
	static void AddReplacement(CompositeAction* composite, Element* element, string_slice text);
};
