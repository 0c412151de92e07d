#pragma once

#include "TagSelection.h"

class Element;
class ElementDisplayNode;

// One block element as a whole, outlined as a rounded box with its tag
// name on the top edge. Typing or pasting replaces its content and keeps
// the element; Backspace and Delete remove it and leave the caret between
// its neighbours; a typed tag name renames it.
class BlockElementSelection : public TagSelection {
public:
	static constexpr int lineWidth = 3;
	static constexpr int xOutset = 4;
	static constexpr int yOutset = 0;
	static constexpr int cornerRadius = 8;
	static constexpr int tagXInset = 8;
	static constexpr int tagYInset = 10;
	static constexpr int lineSpill = 2;

	explicit BlockElementSelection(ElementDisplayNode* elementNode);

	ElementDisplayNode* GetDisplayNode() const { return elementNode; }
	Element* GetElement() const;
	// The outline's box, without the tag.
	Rectangle HiliteBounds();
	// The text becomes the element's only content.
	void ReplaceContents(String text, DisplayDirector* director);

	void Draw(View* view, BPoint origin) override;
	void AcceptKey(string_slice key, DisplayDirector* director) override;
	// The nearest enclosing node with a selection of its own.
	void Promote(DisplayDirector* director) override;
	Selection* ExtendTo(BPoint point) override;
	Action* GetRestoreAction() override;
	bool CanCopy() override { return true; }
	// The whole element as XML.
	String GetXMLCopy() override;
	String GetTextCopy() override;
	bool CanPaste() override { return true; }
	void Paste(String text, DisplayDirector* director) override;
	// The elements replace the content where they fit.
	void PasteXML(const PastedXML& xml, DisplayDirector* director) override;
	Rectangle Bounds() override;
	bool IsVisible(Rectangle visible) override;
	bool NeedsClip() override { return true; }
	BPoint DragStartPoint(BPoint toward) override;
	String TagName() override;
	Rectangle TagSpecRect() override;
	// Renames the element.
	void TagNameChanged(String newName, DisplayDirector* director) override;

private:
	ElementDisplayNode* elementNode;
};
