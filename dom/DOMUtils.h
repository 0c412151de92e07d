#pragma once

#include "foundation/String.h"

class Node;

class DOMUtils {
public:
	// The text of every Text (type 3) descendant, in order; CDATA sections,
	// comments, instructions, references and attributes add nothing.
	static String NodeContents(Node* node);
	// The node after this one in document order, staying inside root (null
	// after root's last descendant): a walk that needs no recursion.
	static Node* NextInTree(const Node* node, const Node* root);
};
