#pragma once

#include "TextDisplayNode.h"

class Element;
class StyleScriptable;

// A "display-value" of a contents template: generated text whose "value"
// attribute is evaluated against the element the template shows, so that
// labels can carry what only the document knows (a list item's number:
// value="index"). It shows a private text node that dies with it.
class DisplayValueNode : public TextDisplayNode {
public:
	DisplayValueNode(Element* templateElement, StyleScriptable* element);
	~DisplayValueNode() override;

	bool IsDisposable() override { return true; }
	bool CanSelectAcross() override { return false; }
	// Generated text takes no caret: a click on it goes on to what follows.
	Selection* StartSelection() override { return nullptr; }
	Selection* EndSelection() override { return nullptr; }
	Selection* InlineFindSelection(FindSelectionContext* context) override { return nullptr; }
	// Nothing is dropped into generated text.
	Destination* InlineFindDestination(FindDestinationContext* context) override { return nullptr; }
	const char* ClassName() const override { return "DisplayValueNode"; }
};
