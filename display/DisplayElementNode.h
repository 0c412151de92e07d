#pragma once

#include "CompositeDisplayNode.h"

#include <memory>

// A "display-element" of a contents template: a generated node whose
// properties are the template element's attributes and whose children come
// from that template element's children.
class DisplayElementNode : public CompositeDisplayNode {
public:
	DisplayElementNode(Element* templateElement, Element* element);
	~DisplayElementNode() override;

	DisplayType DeclaredDisplayType() override;
	bool IsDisposable() override { return true; }
	void Load(DisplayDirector* director) override;
	// The font too is worked out again: a node moved under another parent
	// (a list item's marker) takes that parent's.
	void UpdateProperties() override;
	String GetProperty(string_slice name) override;
	Font* CurFont() override;
	std::shared_ptr<Font> SharedCurFont() override;
	const char* ClassName() const override { return "DisplayElementNode"; }

	Element* GetTemplateElement() const { return templateElement; }
	// A list item's marker: it hangs left of the item's first line, in the
	// room the item keeps for it, instead of taking room on that line.
	bool IsOutsideMarker() { return GetProperty("marker") == "outside"; }

private:
	Element* templateElement;
	Element* element;
	std::shared_ptr<Font> font;
};
