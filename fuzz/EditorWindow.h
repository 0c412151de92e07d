#pragma once

#include "app/BPoint.h"
#include "foundation/string_slice.h"

#include <memory>
#include <string>
#include <vector>

class Document;
class ScriptedPeer;
class TarnwickView;
class Window;
class WindowDirector;

// A document window that is never shown, driven on the caller's thread as
// the window's own thread would drive it: presses go to the view with the
// pointer scripted for the tracking loops, keys go to the view with their
// modifiers, and a scroll that a step starts is finished before the next.
// The window's on-page controls are removed, so that every click is the
// document's (the margin handles would write the margins into it).
class EditorWindow {
public:
	// The peer is where the platform made the window's pointer. The window
	// is 900 pixels high and as wide as asked. In slices, its director lays
	// out the first view only and the rest as LayOutSlice asks.
	EditorWindow(const std::string& xml, int width, ScriptedPeer*& peer, bool inSlices = false);
	~EditorWindow();
	EditorWindow(const EditorWindow&) = delete;
	EditorWindow& operator=(const EditorWindow&) = delete;

	WindowDirector* Director() const { return director.get(); }
	Document* GetDocument() const;
	int Width() const;
	int Height() const;

	// A press at the view point and a release, read by the tracking loop a
	// pixel to the right (a pointer read at the press point again makes the
	// loop wait for it to move). Clicks counts the clicks of a double or
	// triple click.
	void Click(BPoint point, int clicks, int modifiers);
	// A press at the first point, the button held over the others and
	// released at the last; consecutive points differ.
	void Drag(const std::vector<BPoint>& points, int modifiers);
	void Key(string_slice key, int modifiers);
	// One slice of the layout still waiting, as the window's 'Lay+' gives.
	void LayOutSlice();
	// Where a press lands on the selection (the middle of its bounds, in
	// view coordinates), or false when there is none.
	bool SelectionPoint(BPoint* point) const;

private:
	void FinishScrolling();

	ScriptedPeer*& peer;
	Window* window;
	TarnwickView* view;
	std::unique_ptr<WindowDirector> director;
};
