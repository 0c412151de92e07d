#pragma once

#include "foundation/String.h"

class Node;

class DOMUtils {
public:
	// The text of every Text (type 3) descendant, in order; CDATA sections,
	// comments, instructions, references and attributes add nothing.
	static String NodeContents(Node* node);
};
