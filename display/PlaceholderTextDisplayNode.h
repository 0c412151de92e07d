#pragma once

#include "TextDisplayNode.h"
#include "foundation/String.h"

class ElementDisplayNode;

// The stylesheet's placeholder text, shown in an element that has nothing
// to display. It shows a private text node that dies with it.
class PlaceholderTextDisplayNode : public TextDisplayNode {
public:
	explicit PlaceholderTextDisplayNode(String text);
	~PlaceholderTextDisplayNode() override;

	String GetProperty(string_slice name) override;
	const char* ClassName() const override { return "PlaceholderTextDisplayNode"; }
	bool IsEmpty() const;
	// A placeholder with text stands for its element: entering it or
	// clicking on its text selects the element as a whole.
	Selection* StartSelection() override;
	Selection* EndSelection() override;
	Selection* InlineFindSelection(FindSelectionContext* context) override;
	// Where the director shows no editing marks (on paper) a placeholder
	// is only drawn when it is what its element looks like (a rule's
	// stars): its element's "placeholder-prints" is "yes".
	void InlineDraw(InlineDrawContext* context) override;
	bool StandsInOnPaper();
	// Nothing is dropped into generated text.
	Destination* InlineFindDestination(FindDestinationContext* context) override { return nullptr; }
	// The nearest element display above; an internal error when none.
	ElementDisplayNode* ParentElementNode();

protected:
	std::shared_ptr<Font> MakeFont() override { return GetSharedFont(); }
};
