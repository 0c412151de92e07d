#pragma once

#include "BPoint.h"
#include "BRegion.h"
#include "Canvas.h"
#include "Rectangle.h"

#include <string>

// The platform's half of a window: the native window with its drawing area
// and front buffer. Every operation may be called from the window's thread;
// the platform runs native work where it must and returns when it is done.
// The peer reports events by posting messages to its window.
class WindowPeer {
public:
	enum Look { TitledLook, ModalLook };

	virtual ~WindowPeer() = default;
	virtual void Show() = 0;
	virtual void Hide() = 0;
	virtual void SetTitle(const std::string& title) = 0;
	// Whether the window's document has unsaved changes, for the window
	// system to show beside the title.
	virtual void SetEdited(bool edited) = 0;
	virtual void SetLook(Look look) = 0;
	// The content area in screen coordinates, edges inclusive.
	virtual Rectangle Frame() const = 0;
	virtual void MoveTo(float left, float top) = 0;
	virtual void ResizeTo(float width, float height) = 0;
	virtual void Activate() = 0;
	// Where the window's view draws; it follows the window's size.
	virtual Canvas& FrontBuffer() = 0;
	// Shows the front buffer's pixels of the area on the screen.
	virtual void Invalidate(const Rectangle& area) = 0;
	// The same for each rectangle of the region, as one request.
	virtual void InvalidateRegion(const BRegion& area)
	{
		for (int i = 0; i < area.CountRects(); ++i)
			Invalidate(area.RectAt(i));
	}
	// Returns once what was invalidated so far is on the screen (or the
	// window is not shown, or a frame's wait is over).
	virtual void WaitForScreen() {}
	// The pointer in the window's coordinates and the buttons held, as the
	// window system last reported them.
	virtual BPoint MousePoint() const = 0;
	virtual int MouseButtons() const = 0;
	// The modifier keys held now, as a pointer gesture reads them (Ctrl or
	// Alt as the option key); -1 where the window system does not say.
	virtual int PointerModifiers() const { return -1; }
	// A drag of a selection left the window at its point, the button held:
	// the window system takes it on, offering the text as "text/plain"
	// (and the XML as "text/xml" when there is some) to other programs.
	// True when it did: the window's tracking ends, and should the program
	// that takes the drop ask for a move, a SystemMessage::dragMovedOut
	// follows. False where the window system has no such drags.
	virtual bool DragOut(BPoint where, const std::string& text, const std::string& xml) { return false; }
	// A tracking loop of the window found nothing to do and is about to
	// wait for the pointer.
	virtual void TrackingPaused() {}
	// Destroys the native window; no events follow.
	virtual void Close() = 0;
};
