#pragma once

#include "app/DisplayDirector.h"
#include "app/rgb_color.h"

#include <functional>
#include <memory>

class CompositeStylesheet;
class DocumentDisplayNode;

// What the tag label and the find field share: a director of its own for
// a one-line document drawn in a rounded box over a window's page. It
// edits the line with the ordinary selections and its own undo history,
// draws into the window's view, hands every refresh to the window's
// director, and maps its document onto the view from the origin that the
// subclass gives.
class OneLineEditor : public DisplayDirector {
public:
	// windowDirector is the director of the page (not owned); the source
	// becomes this director's, owned by the subclass.
	OneLineEditor(DocumentSource* source, DisplayDirector* windowDirector);
	~OneLineEditor() override;

	// Ignores the update rectangle: the box is small and drawn whole.
	void Draw(Rectangle updateRect) override;
	// Draws the box into the view its owner draws in, over the page.
	virtual void DrawOn(View* view) = 0;
	// The selection takes the key; the box is drawn again as it was before
	// the key, since a shorter text leaves a narrower box.
	void KeyDown(string_slice key) override;
	void DocTypeChanged() override;

	EditStylesheet* GetStylesheet() override;
	View* DrawingView() override;
	View* WindowView() override;
	BPoint ViewToDoc(BPoint point) override;
	BPoint DocToView(BPoint point) override;
	Rectangle ViewToDoc(Rectangle rect) override;
	Rectangle DocToView(Rectangle rect) override;
	void StartRefreshCycle() override;
	void FinishRefreshCycle() override;
	void RefreshViewRect(Rectangle rect) override;
	void RefreshAll() override;

	void Deselect();
	bool IsSelected() const { return GetSelection() != nullptr; }

protected:
	// Where the line's own document starts, in the window's view
	// coordinates.
	virtual BPoint ViewOrigin() = 0;
	// Makes the stylesheet and builds the display tree: the subclass's
	// constructor calls it once its source is set up.
	void SetUp(string_slice stylesheetName);
	// Takes the tree down while the subclass and its source are still
	// whole: the subclass's destructor calls it.
	void Close();
	// While the editor goes, what its tree does is no change to show.
	bool IsClosing() const { return closing; }

	// The look both share. With the pen at pen: the box (one pixel inside
	// bounds, rounded), filled and outlined; the document drawn from
	// (contentX, contentY) and then drawExtra, when there is a document;
	// then the selection. The view's state is restored.
	struct BoxLook {
		BPoint pen;
		Rectangle bounds;
		int cornerRadius;
		int lineWidth;
		rgb_color fill;
		rgb_color outline;
		int contentX;
		int contentY;
	};
	void DrawBox(View* view, const BoxLook& look, const std::function<void(DocumentDisplayNode*)>& drawExtra = nullptr);

	DisplayDirector* windowDirector;

private:
	std::unique_ptr<CompositeStylesheet> stylesheet;
	bool closing = false;
};
