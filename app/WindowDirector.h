#pragma once

#include "BRegion.h"
#include "DisplayDirector.h"
#include "SpellingMenu.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Bitmap;
class CompositeDisplayNode;
class CompositeStylesheet;
class Control;
class FindBar;
class FrameRateControl;
class HMarginControl;
class MenuControl;
class ScrollerControl;
class StatusControl;
class VMarginControl;
class MenuDirector;
class Window;

// The director of a document window: margins around the text, a vertical
// scroll position that moves smoothly toward its target in steps sent
// through the window's queue, every frame drawn into an offscreen bitmap,
// clipped to the rows that changed, and copied from there to the window at
// once, and the window's scrolling and editing keys. It owns the source it
// shows.
class WindowDirector : public DisplayDirector {
public:
	static constexpr int DefaultHMargin = 60;
	static constexpr int DefaultVMargin = 60;
	// What a page scroll leaves of the page before.
	static constexpr int PageScrollOverlap = 30;
	static constexpr int ArrowScrollAmount = 13;
	// Declared for the "twk:" attributes that keep the window's frame and
	// margins in the document.
	static constexpr const char* frameNamespace = "urn:x-tarnwick:window";
	// How far the ink of a line may reach beyond its box (tall glyphs, a
	// marker set beside the first line): blocks that near a redrawn band
	// are drawn for it.
	static constexpr int inkReach = 64;
	static constexpr float controlSlack = 2;
	// Where a frame's drawing meets rows it leaves or moves, the edge lies
	// this far above a line's top (or a moved block's): cairo draws a glyph
	// cut by a clip's edge a little differently from a whole one, and the
	// tallest glyphs of a line reach a row above its box.
	static constexpr int moveLift = 1;

	// Takes the source; the view is the window's document view, which
	// passes its input and its 'Scr+' messages on to this director.
	// With layOutInSlices, opening lays out the first view only and the rest
	// in slices between the window's messages ('Lay+', sent to the view).
	WindowDirector(DocumentSource* source, View* view, Window* window, bool layOutInSlices = false);
	~WindowDirector() override;

	// "SavePosition" and "Close", and "actionAllowed" answering for them
	// and for the application's commands ("app.").
	String FunctionCall(String function, String args, StyleScriptable* context) override;
	void Draw(Rectangle updateRect) override;
	// One frame: the region is drawn into the bitmap, clipped to it, and
	// only the region is copied to the window.
	virtual void DrawRegion(const BRegion& update);
	// Within a cycle the pixels of what only moved are moved in the bitmap
	// when the cycle draws, and only what changed is drawn.
	void RefreshDocMoved(int top, int oldBottom, int newBottom) override;
	// A move the closing cycle did not draw is not left for the next one.
	void FinishRefreshCycle() override;
	// What the last frame drew afresh (view coordinates); what else it
	// copied to the window had been moved.
	const BRegion& LastDrawnRegion() const { return lastDrawn; }
	void KeyDown(string_slice key) override;
	void MouseDown(int x, int y) override;
	void MouseMoved() override;
	void DoDocAction(String action) override;
	void Save() override;
	// Asks for a new name in the file chooser and saves the document
	// there; the window follows the new file. Cancelled, nothing changes.
	void SaveAsChosen();
	// Prints a copy of the document through the desktop's print dialog;
	// a failure is shown in an alert.
	void PrintDocument();
	void ScreenChanged() override;
	void DocTypeChanged() override;
	void RequestClose() override;
	bool Autoscroll(BPoint point) override;
	// Brings a selection that is out of sight into the middle of the view.
	void ScrollToSelection() override;
	// The rectangle's top at the top of the document area.
	void ScrollNearTop(Rectangle bounds) override;
	// The application opens the document, or brings its window forward.
	void OpenLinkedDocument(const std::string& path, const std::string& fragment, bool hasFragment) override;
	// On this window's thread, as a menu command's new document is.
	void OpenDocumentWindow(DocumentSource* newSource) override;
	// A shown menu re-reads which of its items are allowed before it is
	// drawn next.
	void StateChanged() override;
	// A link from another window led here: the caret goes to the place,
	// when the link named one.
	void GoToLinkedPlace(const std::string* fragment);
	// Plain text another program dropped at the view point goes in where a
	// click there puts the caret, as a paste of plain text there would, in
	// one undo step; the caret follows it. False (nothing changed) where
	// no caret can go: outside the page, on an element, a read-only text.
	bool DropText(BPoint viewPoint, String text);
	// Files dropped from another program each open in a window of their
	// own, as the files named at start-up do.
	void DropFiles(const std::vector<std::string>& paths);
	bool DoScrollStep() override;

	EditStylesheet* GetStylesheet() override;
	int DisplayWidth() override;
	View* DrawingView() override;
	View* WindowView() override;
	bool ShowsTagLabels() override { return true; }
	bool ChecksSpelling() override { return true; }
	BPoint ViewToDoc(BPoint point) override;
	BPoint DocToView(BPoint point) override;
	Rectangle ViewToDoc(Rectangle rect) override;
	Rectangle DocToView(Rectangle rect) override;
	Rectangle DocRect() override;
	Rectangle ViewBounds() override;

	// Whether the window may close: a dirty document asks first. A save
	// chosen there that does not happen keeps the window open.
	bool CloseRequested();
	// The window moved or was resized: its frame and the margins go into
	// the document (not as an edit: the document stays clean).
	void FrameChanged(Rectangle frame);
	// The window opened at a frame that was fitted to the screen from the
	// one in the settings: until it is moved or resized elsewhere, its
	// frame is not written into the document.
	void FrameFittedToScreen(Rectangle frame);
	// Whether the source's document keeps the place of its window (its
	// left or top edge); a window without one is placed by the program.
	static bool HasStoredPosition(DocumentSource* source);
	// Removes the on-page controls, for a window that shows none.
	void KillControls();

	// The pop-up menu hangs below the menu control. Hiding it from inside
	// one of its own clicks is safe: the menu goes once the click is over.
	void ShowMenu();
	void HideMenu();
	bool MenuIsVisible() const { return menu != nullptr; }
	// Null while the menu is hidden.
	MenuDirector* GetMenuDirector() const { return menu.get(); }
	// Null until the user first looks for something.
	FindBar* GetFindBar() const { return findBar.get(); }

	int GetHMargin() const { return hMargin; }
	int GetVMargin() const { return vMargin; }
	// The horizontal margin changes the line width: the document is laid
	// out again.
	void SetHMargin(int margin);
	void SetVMargin(int margin);
	// The widest margins a drag may give the view as it is.
	int LargestHMargin();
	int LargestVMargin();

	int GetScrollPos() const { return scrollPos; }
	int GetScrollTarget() const { return scrollTarget; }
	// The largest scroll position; 0 for a document shorter than the view.
	int LastScrollPos();
	float GetVisibleProportion();
	int64_t LastScrollFrameTime() const { return lastScrollFrameTime; }
	int64_t LastDrawTime() const { return lastDrawTime; }
	int64_t LastBlitTime() const { return lastBlitTime; }

	void SetScrollTarget(float target);
	// Makes sure one more step follows: at most one 'Scr+' message is on
	// its way at a time.
	void ContinueScrolling();
	void ScrollDocumentTo(int position);
	// The view received 'Scr+'.
	void ScrollMessageReceived();
	// The view received 'Lay+': one slice of the layout still waiting, a
	// few milliseconds long or until a message (a key, a click) waits, and
	// another 'Lay+' sent while blocks still wait.
	void LayoutMessageReceived();
	// How long one slice may run, in microseconds.
	static constexpr int64_t layoutSliceTime = 4000;
	// A word was added to the dictionary or ignored: every word is marked
	// anew.
	void SpellingChanged();

protected:
	void LayoutLeftPending() override;
	// A cycle closing draws what it collected, in whole rows, with the
	// controls: one copy to the window a frame.
	void RedrawRefreshed(const BRegion& area, bool cycleClosed) override;

private:
	void ChooseStylesheet();
	void ReadStoredFrameAndMargins();
	void SetRootAttribute(const char* name, int value);
	// Document rows a cycle's changes moved, in document coordinates: the
	// rows from top to newBottom changed, and what stood from oldBottom
	// down stands newBottom - oldBottom lower.
	struct DocMove {
		int top;
		int oldBottom;
		int newBottom;
	};
	// Pixels a frame moves within the bitmap before it draws: the rows
	// they come from (view coordinates) and how far down they go.
	struct MovedRows {
		Rectangle from;
		int dy;
	};
	// The rows of the view a move leaves to draw go into the area asked
	// for; none when the bitmap's pixels cannot be moved for it.
	std::optional<MovedRows> PlanMove(const DocMove& move, BRegion* asked, BRegion* changedRows);
	void DrawLocked(const BRegion& area, const MovedRows* moved = nullptr);
	void DrawFrame(const BRegion& update, const MovedRows* moved);
	// The document y of the top of the line that holds the document y;
	// the y itself where no line does.
	int LineTopAt(int y);
	// The bottom of the line that holds the document y (y + 1 where none
	// does), and the last row above the edge between lines at or below y.
	int LineBottomAt(int y);
	int LineEdgeBelow(int y);
	CompositeDisplayNode* LeafAt(int y, int* top);
	// The region with its rows across the document area widened to the
	// edges between lines.
	BRegion WholeLines(const BRegion& rows);
	// What a refresh of the area draws: its rows across the view and the
	// controls.
	BRegion RowsToRedraw(const BRegion& asked);
	// The document within the update, clipped to the rows of the document
	// area.
	void DrawDocument(DocumentDisplayNode* root, View* drawing, BPoint origin, Rectangle visible, Rectangle update);
	// Null where a control was killed.
	std::array<Control*, 6> Controls();
	// The selection, the drop arrow and the hotspot, over the document.
	void DrawSelectionAndHotspot(View* drawing, BPoint origin, Rectangle visible);
	// Where the selection, the drop arrow and the hotspot are drawn now.
	BRegion MarksNowShown(Rectangle visible);
	void DrawControls();
	// Gives the click to the control under it; answers whether one took it.
	bool ControlMouseDown(int x, int y);
	// The menu control's rectangle: the menu hangs from its bottom edge,
	// and a click on it is the control's, not one that hides the menu.
	Rectangle MenuControlRect();
	// A command key that the window does not handle itself: the binding in
	// the menu document runs.
	void DoMenuKey(string_slice key, int modifiers);
	// While blocks still wait to be laid out: what a key or a click may
	// reach from the view and the selection (a page and more below them)
	// is laid out first.
	void LayOutForInput();

	std::unique_ptr<DocumentSource> ownedSource;
	View* view;
	Window* window;
	std::unique_ptr<Bitmap> bitmap;
	std::unique_ptr<MenuDirector> menu;
	SpellingMenu spellingMenu;
	std::unique_ptr<FindBar> findBar;
	// Hidden menus whose code may still be running (their own click hid
	// them); destroyed when the event is over.
	std::vector<std::unique_ptr<MenuDirector>> hiddenMenus;
	// Where frames drew the selection, the drop arrow and the hotspot and no
	// frame has drawn over them since (view coordinates).
	BRegion shownMarks;
	// What the cycle that runs has moved so far.
	std::optional<DocMove> pendingMove;
	// Handed from the cycle's close to the frame it draws.
	std::optional<MovedRows> rowsToMove;
	// The scroll position the bitmap shows: pixels are only moved for a
	// frame at the same one.
	std::optional<int> drawnScrollPos;
	BRegion lastDrawn;
	// How opaque each control was drawn last, for the pointer then.
	std::array<int, 6> drawnAlphas{};
	int hMargin = DefaultHMargin;
	int vMargin = DefaultVMargin;
	// The document placed the window itself.
	bool framePlacedFromDocument = false;
	// A frame or margins read from the document or the settings were fitted
	// to the screen: the window's frame as the program set it, until the
	// window is moved or resized to another one.
	std::optional<Rectangle> unconfirmedFrame;
	// The view width the document was last laid out for.
	int layoutViewWidth = 0;
	std::unique_ptr<CompositeStylesheet> stylesheet;
	// Displays made under a replaced stylesheet may still show its template
	// texts, so the old ones stay until this director goes.
	std::vector<std::unique_ptr<CompositeStylesheet>> retiredStylesheets;

	int scrollPos = 0;
	int scrollTarget = 0;
	// Wider than a float: past 2^23 pixels a float cannot hold the
	// half-pixel steps that end a scroll.
	double precisePos = 0;
	bool stepScheduled = false;
	bool messagePending = false;
	// A 'Lay+' message is on its way.
	bool layoutMessagePending = false;
	// When the scroller last showed the estimated height while the layout
	// went on.
	int64_t scrollerShownAt = 0;
	// The menu's items show what was allowed before the last change.
	bool menuStale = false;

	// Microseconds.
	int64_t lastScrollFrameTime = 0;
	int64_t lastDrawTime = 0;
	int64_t lastBlitTime = 0;
	// When the last complete frame was drawn while scrolling; 0 otherwise.
	int64_t lastCompleteFrameStamp = 0;

	// The on-page controls; null once killed.
	std::unique_ptr<ScrollerControl> scrollerControl;
	std::unique_ptr<StatusControl> statusControl;
	std::unique_ptr<MenuControl> menuControl;
	std::unique_ptr<HMarginControl> hMarginControl;
	std::unique_ptr<VMarginControl> vMarginControl;
	std::unique_ptr<FrameRateControl> frameRateControl;
};
