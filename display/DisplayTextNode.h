#pragma once

#include "TextDisplayNode.h"

// A text of a contents template (a generated label). The template belongs
// to the stylesheet, which other windows share, so this node never
// registers with it.
class DisplayTextNode : public TextDisplayNode {
public:
	explicit DisplayTextNode(Text* text) : TextDisplayNode(text, false) {}

	bool IsDisposable() override { return true; }
	bool CanSelectAcross() override { return false; }
	// Generated text takes no caret: a click on it goes on to what follows.
	Selection* StartSelection() override { return nullptr; }
	Selection* EndSelection() override { return nullptr; }
	Selection* InlineFindSelection(FindSelectionContext* context) override { return nullptr; }
	// Nothing is dropped into generated text.
	Destination* InlineFindDestination(FindDestinationContext* context) override { return nullptr; }
	const char* ClassName() const override { return "DisplayTextNode"; }
};
