#pragma once

#include "OneLineEditor.h"
#include "Selection.h"

#include <cstdint>
#include <memory>

class TagDocumentSource;
class TagSelection;

// The small rounded label in which a selection shows its tag name and the
// user types a new one. It is a director of its own, with its own one-line
// document ("tag-name"), stylesheet and undo history, so that the name is
// edited with the ordinary text selections; it draws into the window's
// view on top of the page, at the place its owning selection chooses, and
// hands every refresh to the window's director.
class TagEditor : public OneLineEditor {
public:
	static constexpr int lineWidth = 3;
	static constexpr int xOutset = 2;
	static constexpr int yOutset = -1;
	static constexpr int cornerRadius = 8;
	// The width of a label with no name in it.
	static constexpr int emptyWidth = 10;
	static constexpr rgb_color bgndColor = {255, 255, 255, 0};
	static constexpr uint8_t bgndAlpha = 192;
	static constexpr rgb_color selectedColor = Selection::selectionColor;

	// windowDirector is the director of the page the label stands on (not
	// owned); the owning selection owns this editor.
	TagEditor(String tagName, TagSelection* tagSelection, DisplayDirector* windowDirector);
	~TagEditor() override;

	// Draws the label into the view its owner draws in, over the page.
	void DrawOn(View* view) override;
	void MouseMoved() override;
	void ScreenChanged() override;

	// A little narrower than the page, so a long name wraps inside it.
	int DisplayWidth() override;
	Rectangle DocRect() override;
	Rectangle ViewBounds() override;
	void RefreshDocAfter(int y) override;

	// Selects the name for editing: the whole name, or a caret when it is
	// empty, so the first key typed replaces what is there.
	void Select();
	void SetTagName(String name);
	String TagName();
	// The label's box, in the page's document coordinates.
	Rectangle Bounds();
	// The box and whatever of the caret or hilite inside it stands out of
	// it: all that Draw touches.
	Rectangle DrawnBounds();

protected:
	BPoint ViewOrigin() override;

private:
	// Where the name's own document starts, in the page's document
	// coordinates.
	BPoint ContentOrigin();

	TagSelection* tagSelection;
	std::unique_ptr<TagDocumentSource> ownedSource;
};
