#pragma once

#include "BetweenGlyphsSelection.h"

class Element;
class PlaceholderTextDisplayNode;

// The caret in an element that has no content, standing in its empty
// placeholder, with the element's tag name shown beside it. The first
// character typed (or the pasted text) becomes the element's first text; a
// typed tag name renames the element.
class EmptyPlaceholderSelection : public BetweenGlyphsSelection {
public:
	explicit EmptyPlaceholderSelection(PlaceholderTextDisplayNode* placeholder);

	// The element whose content the placeholder stands for.
	Element* GetElement();

	void Draw(View* view, BPoint origin) override;
	void AcceptKey(string_slice key, DisplayDirector* director) override;
	Action* GetRestoreAction() override;
	void Paste(String text, DisplayDirector* director) override;
	// The elements become the element's first content where they fit.
	void PasteXML(const PastedXML& xml, DisplayDirector* director) override;
	String TagName() override;
	void InsertTag(String tagName, DisplayDirector* director) override;

private:
	// The text becomes the element's first content.
	void InsertText(String text, DisplayDirector* director);
};
