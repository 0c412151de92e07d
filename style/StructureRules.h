#pragma once

#include "foundation/String.h"

class EditStylesheet;
class Element;
class Node;

// What a stylesheet says about the shape a document must keep while it is
// edited, beyond how it looks:
// - "occurs" "once": an element of which a document holds one (a page's
//   head, title and body); Return never makes a second one and a merge
//   never removes it;
// - "text-block": the block that loose text in the element goes into
//   before Return cuts it (a body's "p");
// - "following-block": the block that Return at the end of the element
//   makes after it (a paragraph after a heading); its own kind otherwise.
// Without a stylesheet nothing is ruled.
class StructureRules {
public:
	explicit StructureRules(EditStylesheet* stylesheet) : stylesheet(stylesheet) {}

	// Whether the node is an element that occurs once.
	bool OccursOnce(Node* node) const;
	bool OccursOnce(string_slice tagName) const;
	// Whether the node is an element the stylesheet does not display.
	bool IsHidden(Node* node) const;
	String TextBlock(Element* element) const;
	String FollowingBlock(Element* element) const;

private:
	String Property(string_slice property, Node* node) const;

	EditStylesheet* stylesheet;
};
