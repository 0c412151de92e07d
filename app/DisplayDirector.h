#pragma once

#include "BPoint.h"
#include "Rectangle.h"
#include "actions/ActionHistory.h"
#include "style/StyleScriptable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Action;
class BRegion;
class DefaultValidator;
class Destination;
class DisplayNode;
class DocumentDisplayNode;
class DocumentSource;
class EditStylesheet;
class Hotspot;
class Node;
class Selection;
class Validator;
class View;

// The controller of one shown document: it owns the display tree, keeps the
// undo history, batches redraws into refresh cycles and answers the script
// properties and functions that stylesheets and menus use. The places a
// document is shown in (windows, menus, renders) derive from it; what needs
// a window (drawing, input, geometry) does nothing here, so a director
// without one still works.
class DisplayDirector : public StyleScriptable {
public:
	explicit DisplayDirector(DocumentSource* source);
	~DisplayDirector() override;

	// "doc-source" and "app" as object handles.
	String GetScriptProperty(String name) override;
	// "actionAllowed", "Undo", "Redo", "Save", "Copy", "Cut" and "Paste".
	String FunctionCall(String function, String args, StyleScriptable* context) override;

	// Input and painting, in view coordinates.
	virtual void Draw(Rectangle updateRect);
	virtual void KeyDown(string_slice key);
	virtual void MouseDown(int x, int y);
	virtual void MouseMoved();
	virtual void ScreenChanged();
	// Runs a menu or key binding's action text.
	virtual void DoDocAction(String action);
	// The root element changed: choose the stylesheet again and rebuild.
	virtual void DocTypeChanged() = 0;
	virtual void RequestClose();
	virtual void Paste();
	// Saves through the source; the document counts as saved only when the
	// source wrote it.
	virtual void Save();
	// Writes the document to the file at path through its source, which
	// follows the new file from then on; raises as Save does.
	void SaveAs(const std::string& path);
	// Starts scrolling when the view point lies above or below the document
	// area; answers whether it does.
	virtual bool Autoscroll(BPoint point);
	virtual void ScrollToSelection();
	// Scrolls the document rectangle to the top of the view, as a link to
	// a place in the document does.
	virtual void ScrollNearTop(Rectangle bounds);
	// A link leads to an XML document in another file (its real path):
	// a window does; a director without one does nothing.
	virtual void OpenLinkedDocument(const std::string& path, const std::string& fragment, bool hasFragment);
	// Shows a new document (a reply) in a window of its own, which takes
	// the source; a director without a window discards it.
	virtual void OpenDocumentWindow(DocumentSource* newSource);
	// What "actionAllowed" answers may have changed: an action, undo, redo,
	// save, copy or a new selection.
	virtual void StateChanged();
	// Advances a running scroll; answers whether more steps follow.
	virtual bool DoScrollStep();

	virtual EditStylesheet* GetStylesheet() = 0;
	// By default one that goes by the stylesheet's display values.
	virtual Validator* GetValidator();
	// The width block layout may use, in pixels.
	virtual int DisplayWidth() = 0;
	virtual View* DrawingView() = 0;
	// The on-screen view that takes input; null without a window.
	virtual View* WindowView();
	// Whether selections may show their tag labels here: only a window's
	// page has a view to draw them on and the keys to edit them.
	virtual bool ShowsTagLabels();
	// Whether what helps editing and is not the document (the placeholder
	// texts of empty elements) is drawn: not on paper.
	virtual bool ShowsEditingMarks() { return true; }
	// Whether misspelled words are marked: only on a window's page, the
	// document the user edits (never in menus or fields).
	virtual bool ChecksSpelling() { return false; }

	// Without a window the view is the document itself.
	virtual BPoint ViewToDoc(BPoint point);
	virtual BPoint DocToView(BPoint point);
	virtual Rectangle ViewToDoc(Rectangle rect);
	virtual Rectangle DocToView(Rectangle rect);
	// The document area, in view coordinates.
	virtual Rectangle DocRect();
	virtual Rectangle ViewBounds();

	// Redraw requests made inside a cycle are collected; when the outermost
	// cycle closes they are drawn once. Outside a cycle each is drawn at once.
	virtual void StartRefreshCycle();
	virtual void FinishRefreshCycle();
	virtual void RefreshViewRect(Rectangle rect);
	// Everything from the document y downwards needs drawing again.
	virtual void RefreshDocAfter(int y);
	// The document changed from top down to newBottom (document y), and
	// what stood from oldBottom downwards is the same, only moved by
	// newBottom - oldBottom: a director that keeps its last frame may move
	// those pixels instead of drawing them. Here: as RefreshDocAfter(top).
	virtual void RefreshDocMoved(int top, int oldBottom, int newBottom);
	virtual void RefreshAll();
	void RefreshDocRect(Rectangle rect);
	bool InRefreshCycle() const { return refreshDepth > 0; }

	// Opens a refresh cycle for the length of a scope, closing it however
	// the scope is left.
	class RefreshCycle {
	public:
		explicit RefreshCycle(DisplayDirector* director);
		~RefreshCycle() noexcept(false);
		RefreshCycle(const RefreshCycle&) = delete;
		RefreshCycle& operator=(const RefreshCycle&) = delete;

	private:
		DisplayDirector* director;
		int exceptionsAtStart;
	};

	// Builds the tree of the source's document (load, properties, layout),
	// then tells the source that its director exists.
	void SetupDisplayNodes();
	// While a tree is built to be laid out in slices: texts are cut into
	// glyphs when their glyphs are first needed.
	bool CutsGlyphsLate() const { return cuttingGlyphsLate; }
	// Whether blocks still wait to be laid out: the tree was opened with
	// only its first view laid out, and the rest carries estimated heights
	// until it is laid out in slices or as far as something needs it.
	bool LayoutPending() const { return layoutPending; }
	// Lays out the blocks still waiting, in order, until the next one
	// starts below the document y: above it everything stands where a
	// whole layout puts it. Answers whether it laid out any block.
	bool LayOutTo(int y);
	// Lays out the waiting blocks in order until timeUp, asked after each
	// block, answers true; answers whether any still wait.
	bool LayOutSlice(const std::function<bool()>& timeUp);
	// Lays out as far as the selection reaches (it stands where a whole
	// layout puts it), and a margin below it.
	void LayOutThrough(Selection* laidOut, int margin);
	// Lays out every block still waiting.
	void FinishLayout();
	// The top of the first block still waiting to be laid out; the
	// document's height when none does.
	int LaidOutTo();
	// The display of a DOM node; with create, made when it has none (null
	// for nodes that are never shown, such as comments).
	DisplayNode* DisplayNodeFor(Node* node, bool create);

	// Takes ownership of the action and does it; see ActionHistory.
	void DoAction(Action* action);
	void Undo();
	void Redo();
	void CopyToClipboard();
	// Copies the selection, then deletes it as Backspace would there.
	void Cut();
	bool IsDirty() const { return history.IsDirty(); }
	// Dirty until the next save, whatever is undone.
	void MarkUnsaved() { history.MarkUnsaved(); }
	bool CanUndo() const { return history.CanUndo(); }
	bool CanRedo() const { return history.CanRedo(); }
	// Grows with every action, undo and redo and every rebuild of the
	// tree: what was read from the tree holds while it stays the same.
	unsigned long EditCount() const { return edits; }

	DocumentSource* GetDocSource() const { return source; }
	DocumentDisplayNode* GetDocDisplayNode() const { return docDisplayNode.get(); }
	int GetDocumentHeight() const;
	// Null while nothing is selected, dragged or under the pointer; each
	// belongs to this director.
	Selection* GetSelection() const { return selection.get(); }
	Destination* GetDestination() const { return destination.get(); }
	Hotspot* GetHotspot() const { return hotspot.get(); }

	// Takes the new selection (may be null) and redraws the old and the new
	// one. The old one is parked, not destroyed: code further up the stack,
	// often the old selection itself, may still be running in it.
	void SetSelection(Selection* newSelection);
	// Parks a selection until ClearDeletedSelections; takes ownership.
	void DeleteSelection(Selection* deleted);
	// Destroys the parked selections. Called where nothing of them can be
	// running: after a key, after a tracking pass, after undo and redo.
	void ClearDeletedSelections();
	void RefreshSelection();
	// Takes the new destination (may be null); the old one goes at once.
	void SetDestination(Destination* newDestination);
	// The pointer moved to the view point: keeps the hotspot it is still
	// over, or looks for the one under it. Answers whether there is one.
	bool UpdateHotspot(BPoint point);
	// The program that took the selection dragged out of the window asked
	// for a move: the selection goes, as one undoable step, if it is
	// still the one dragged and the document has not changed since.
	void DragMovedOut();

protected:
	// An "actionAllowed" argument evaluated as its caller sees it, trimmed.
	static String EvalInCaller(String args, StyleScriptable* caller);
	// The mouse-tracking loops. Each polls the window view's pointer until
	// the buttons are up, pausing while nothing changes, and drives
	// scrolling itself: the window handles no other message meanwhile.
	// Each makes its first pass even when the button is already up, so a
	// click whose release was read with it still counts.
	void FindSelection();
	void ExtendSelection();
	void DragSelection(BPoint start);

	// "true" when the action named by the text, taken as it stands, may run.
	String ActionAllowed(String action, StyleScriptable* caller);
	// Forgets the hotspot without destroying it yet: the tree it points
	// into is about to change, and its own Clicked may be what changes it.
	void RetireHotspot(bool refresh);
	// Destroys the selections, the destination and the hotspot: everything
	// that points into the tree. Subclasses call it before their part of
	// the tree goes.
	void DropSelectionsAndHotspots();
	// Makes, loads and lays out the tree of the source's document; the text
	// is the failure's when the document gets no document display.
	void BuildDisplayTree(const char* failure);
	// Lays out the tree just loaded, the whole of it unless a director
	// has a reason to stop short.
	virtual void LayOutDisplayTree(DocumentDisplayNode* root);
	// Before the tree is built: opening lays out only the blocks down to
	// the document y (a first view), and the others are given estimated
	// heights; 0 lays everything out at once.
	void LayOutFirstViewOnly(int y) { openingLayoutEnd = y; }
	// The whole tree must be laid out again (a new width): at once, or,
	// for a director that opens its first view only, with estimates again
	// and from the top in order.
	void LayOutAgain();
	// Blocks were left waiting: a director that lays them out in slices
	// schedules the first one.
	virtual void LayoutLeftPending() {}
	// Drops the tree, for a rebuild under another stylesheet, and with it
	// what points into it: the selection, destination and hotspot.
	void ClearDisplayNodes();
	// Draws what the refresh requests asked for: one rectangle outside a
	// cycle, or, when the outermost cycle closes, all that it collected.
	virtual void RedrawRefreshed(const BRegion& area, bool cycleClosed);
	// What the running cycle has collected so far; null outside a cycle.
	BRegion* PendingRegion() { return pendingRegion.get(); }

private:
	using SelectionList = std::vector<std::unique_ptr<Selection>>;

	// The drag's loop and its drop.
	void TrackDrag(View* view, BPoint start);
	// Offers the selection to other programs through the window system;
	// true when it took the drag on.
	bool DragOut(View* view, BPoint point);

	DocumentSource* source;
	std::unique_ptr<DocumentDisplayNode> docDisplayNode;
	ActionHistory history;
	std::unique_ptr<DefaultValidator> validator;
	std::unique_ptr<Selection> selection;
	// Replaced selections that may still be in use higher up the stack.
	SelectionList deletedSelections;
	std::unique_ptr<Destination> destination;
	std::unique_ptr<Hotspot> hotspot;
	// Hotspots forgotten while they may still be running; destroyed at the
	// next pointer event.
	std::vector<std::unique_ptr<Hotspot>> retiredHotspots;
	int refreshDepth = 0;
	// How far opening lays out; 0 for all of it.
	int openingLayoutEnd = 0;
	bool layoutPending = false;
	bool cuttingGlyphsLate = false;
	unsigned long edits = 0;
	// The selection last dragged out of the window (only compared, never
	// followed) and the edit count then.
	const Selection* draggedOut = nullptr;
	unsigned long draggedOutAt = 0;
	// What a running cycle has collected; null outside a cycle.
	std::unique_ptr<BRegion> pendingRegion;
};
