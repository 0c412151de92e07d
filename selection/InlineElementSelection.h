#pragma once

#include "TagSelection.h"

#include <memory>

class Element;
class ElementDisplayNode;
class GlyphsHilite;

// An inline element as a whole, outlined from its first to its last
// visible glyph, with its tag name shown. Typing replaces its content and
// keeps the element; Backspace removes it; a typed tag name renames it.
class InlineElementSelection : public TagSelection {
public:
	// The element must have visible glyphs.
	explicit InlineElementSelection(ElementDisplayNode* elementNode);
	~InlineElementSelection() override;

	Element* GetElement() const;
	ElementDisplayNode* GetDisplayNode() const { return elementNode; }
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
	std::unique_ptr<GlyphsHilite> hilite;
};
