#pragma once

#include "BMessage.h"
#include "Looper.h"
#include "MessageCode.h"
#include "NativeView.h"
#include "Rectangle.h"
#include "WindowPeer.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// A window on its own thread. Built on any thread; Show starts its thread,
// and from then on its events are handled there, with the window locked.
// The native window lives with the platform (see WindowPeer). A window that
// quits deletes itself on its own thread.
class Window : public Looper {
public:
	using Look = WindowPeer::Look;

	Window(const Rectangle& frame, const std::string& title, Look look = WindowPeer::TitledLook);
	~Window() override;

	void Show();
	void Hide();
	bool IsHidden() const { return hidden; }
	void SetTitle(const std::string& title);
	const std::string& Title() const { return title; }
	// Marks the window's document as having unsaved changes (or not).
	void SetEdited(bool edited);
	bool IsEdited() const { return edited; }
	void SetLook(Look look);
	void Activate();
	// The content area in screen coordinates; Bounds has left and top 0.
	Rectangle Frame() const;
	Rectangle Bounds() const;
	void MoveTo(float left, float top);
	void MoveTo(BPoint leftTop) { MoveTo(leftTop.x, leftTop.y); }
	void ResizeTo(float width, float height);

	// Takes ownership; the view covers the window and follows its size.
	void AddChild(NativeView* view);
	NativeView* FindView(const std::string& name) const;
	NativeView* ChildAt(int index) const;
	void MakeFocus(NativeView* view) { focus = view; }
	NativeView* CurrentFocus() const { return focus; }

	// Asks the window to close as the user would: through QuitRequested.
	void PostQuitRequest() { PostMessage(SystemMessage::quitRequested); }
	// Drops queued pointer messages; true when a release was among them.
	void ConsumeMouseMessages();

	WindowPeer& Peer() const { return *peer; }

	// Posts to the window unless it has gone meanwhile; false then.
	static bool PostIfOpen(Window* window, const BMessage& message);
	// The window whose thread is calling, or null (the main thread, or a
	// thread of no window's).
	static Window* OfCurrentThread();
	// Every window that exists, for the application.
	static int CountWindows();
	static std::vector<Window*> AllWindows();
	// True when every window that exists is idle (Looper::IsIdle), none
	// of them closing.
	static bool AllIdle();
	// Waits until no window exists; false on time-out.
	static bool WaitForNoWindows(std::chrono::milliseconds limit);

protected:
	void DispatchMessage(BMessage* message) override;
	void Finished() override;

	virtual bool QuitRequested() { return true; }
	virtual void FrameMoved(BPoint leftTop) {}
	virtual void FrameResized(float width, float height) {}
	virtual void ScreenChanged(const Rectangle& screenFrame, long colorSpace) {}

private:
	NativeView* ViewAt(BPoint where) const;
	void FlushDrawing();

	std::string title;
	bool edited = false;
	std::unique_ptr<WindowPeer> peer;
	std::vector<std::unique_ptr<NativeView>> children;
	NativeView* focus = nullptr;
	bool hidden = true;
};
