#pragma once

#include "app/BPoint.h"
#include "app/Rectangle.h"
#include "app/rgb_color.h"
#include "foundation/String.h"
#include "foundation/string_slice.h"

#include <functional>

class Action;
class CompositeAction;
class DisplayDirector;
class DisplayNode;
class PastedXML;
class View;

// What the user has selected: a caret, a range, an element or blocks. A
// selection never edits the document itself; it builds actions and hands
// them to the director, and those actions set the next selection. All
// coordinates are document coordinates; Draw gets the offset to the view.
class Selection {
public:
	// Carets, outlines and hilites are all drawn in this colour.
	static constexpr rgb_color selectionColor = {0, 187, 255, 128};

	virtual ~Selection() = default;

	virtual void Draw(View* view, BPoint origin) = 0;
	// key is one UTF-8 character or one of the Keys constants.
	virtual void AcceptKey(string_slice key, DisplayDirector* director) = 0;
	// Replaces this selection with the next larger one.
	virtual void Promote(DisplayDirector* director);
	// The selection a drag from this one (the anchor) to the point makes;
	// the anchor itself when nothing changes.
	virtual Selection* ExtendTo(BPoint point) = 0;
	// A new action that brings this selection back after the document
	// changed.
	virtual Action* GetRestoreAction() = 0;
	// A first look at a key, before the window's own keys; true takes it.
	virtual bool HandleSpecialKey(string_slice key, DisplayDirector* director);
	virtual bool CanCopy();
	// The selected content as XML, for the clipboard.
	virtual String GetXMLCopy();
	// The selected content as the page shows it, without tags: the
	// clipboard's plain text, for the programs that paste no XML.
	virtual String GetTextCopy();
	virtual bool CanPaste();
	// Pastes characters, never markup.
	virtual void Paste(String text, DisplayDirector* director);
	// Pastes the clipboard's XML: its elements where the validator lets
	// them go, their text where it does not. Base: Paste with the text.
	virtual void PasteXML(const PastedXML& xml, DisplayDirector* director);
	// All that Draw may touch.
	virtual Rectangle Bounds() = 0;
	virtual bool IsVisible(Rectangle visible) = 0;
	// Whether drawing must be clipped to the document area.
	virtual bool NeedsClip() = 0;
	virtual bool ContainsPoint(BPoint point);
	// Where a drag arrow toward the point starts.
	virtual BPoint DragStartPoint(BPoint toward);

	// The top left of the block that holds the node: glyph positions are
	// relative to their leaf block. (0, 0) when no block holds it.
	static BPoint BlockOrigin(DisplayNode* node);

protected:
	// Makes the selection current when there is one; either way the page
	// scrolls to what is selected.
	static void SelectAndScroll(Selection* selection, DisplayDirector* director);
	// The first non-null selection of the node or an ancestor, made current.
	static void PromoteFrom(DisplayNode* node, DisplayDirector* director);
	// One undoable edit: a composite whose first step brings the current
	// selection back on undo, then the steps addSteps adds to it.
	static void DoEdit(DisplayDirector* director, const std::function<void(CompositeAction*)>& addSteps);
};
