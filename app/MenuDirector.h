#pragma once

#include "DisplayDirector.h"
#include "rgb_color.h"

#include <memory>

class CompositeStylesheet;
class Element;
class WindowDirector;

// The window's pop-up menu: a menu document shown in a rounded, translucent
// balloon that hangs from a point below the menu control, as wide as its
// widest line. Its items are hotspots; a click on one hands the item's
// action to the window director. The same documents carry the command
// keys, found with MakeKeyName and FindKeyActionIn whether or not a menu is
// shown. Lives only while the menu is shown; it owns its source.
class MenuDirector : public DisplayDirector {
public:
	static constexpr int stemHeight = 0;
	static constexpr int stemWidth = 0;
	static constexpr int cornerRadius = 8;
	static constexpr int borderWidth = 3;
	static constexpr int hMargin = 12;
	static constexpr int vMargin = 8;
	static constexpr rgb_color bgndColor = {255, 255, 255, 192};
	// "rgba(0, 255, 0, 128)".
	static constexpr rgb_color borderColor = {0, 255, 0, 128};

	// The stem is the point the balloon hangs from, in the window view's
	// coordinates.
	MenuDirector(DocumentSource* source, BPoint stem, WindowDirector* windowDirector);
	~MenuDirector() override;

	// "window-director", for the menu's stylesheet to ask what is allowed.
	String GetScriptProperty(String name) override;
	// "ItemAction": the action of the item that asks.
	String FunctionCall(String function, String args, StyleScriptable* context) override;

	void Draw(Rectangle updateRect) override;
	void KeyDown(string_slice key) override;
	void MouseMoved() override;
	void ScreenChanged() override;
	void DoDocAction(String action) override;
	void DocTypeChanged() override;

	EditStylesheet* GetStylesheet() override;
	int DisplayWidth() override;
	View* DrawingView() override;
	View* WindowView() override;
	BPoint ViewToDoc(BPoint point) override;
	BPoint DocToView(BPoint point) override;
	Rectangle ViewToDoc(Rectangle rect) override;
	Rectangle DocToView(Rectangle rect) override;
	// The menu's contents, below and to the left of the stem.
	Rectangle DocRect() override;
	Rectangle ViewBounds() override;
	void StartRefreshCycle() override;
	void FinishRefreshCycle() override;
	void RefreshViewRect(Rectangle rect) override;
	void RefreshDocAfter(int y) override;
	void RefreshAll() override;

	// Reads the items' properties again ("actionAllowed" greys them) and
	// finds the item under the pointer anew.
	void UpdateItems();

	// What the balloon covers, up to the stem: the area to redraw.
	Rectangle Bounds();
	BPoint Stem() const { return stem; }

	// The name a key binding gives a key press: the modifier prefixes
	// ("Cmd-", "Opt-", "Shift-", "Ctrl-", in that order), then the key.
	static String MakeKeyName(string_slice key, int modifiers);
	// The action of the first "menu-item" or "long-menu-item" under the
	// element whose "key" is the name; empty when none is.
	static String FindKeyActionIn(String keyName, Element* element);

private:
	BPoint stem;
	WindowDirector* windowDirector;
	std::unique_ptr<DocumentSource> ownedSource;
	std::unique_ptr<CompositeStylesheet> stylesheet;
	int layoutWidth = 0;
};
