#pragma once

#include "app/BMessage.h"
#include "app/WindowPeer.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Window;

// A window without a screen: its frame, title and front buffer in memory.
// The caller plays the user by injecting events, which reach the window's
// queue as the window system's messages would.
class HeadlessWindowPeer : public WindowPeer {
public:
	HeadlessWindowPeer(Window* window, const Rectangle& frame, const std::string& title, Look look);
	~HeadlessWindowPeer() override;

	void Show() override;
	void Hide() override;
	void SetTitle(const std::string& title) override;
	void SetEdited(bool edited) override;
	void SetLook(Look look) override;
	Rectangle Frame() const override;
	void MoveTo(float left, float top) override;
	void ResizeTo(float width, float height) override;
	void Activate() override;
	Canvas& FrontBuffer() override { return *frontBuffer; }
	void Invalidate(const Rectangle& area) override;
	void InvalidateRegion(const BRegion& area) override;
	BPoint MousePoint() const override;
	int MouseButtons() const override;
	int PointerModifiers() const override;
	// The modifier keys held from now on (-1: as the last press said).
	void InjectModifiers(int modifiers);
	void TrackingPaused() override;
	void Close() override;

	// Events, as a user would cause them. The pointer events answer how
	// often the buttons had been read when the pointer changed.
	long InjectMouseDown(BPoint where, int buttons, int clicks, int modifiers);
	long InjectMouseMoved(BPoint where);
	long InjectMouseUp(BPoint where);
	void InjectKey(const std::string& bytes, int modifiers);
	// Another program drops plain text, or files (full paths), at the
	// window's point.
	void InjectTextDrop(BPoint where, const std::string& text);
	void InjectFilesDrop(BPoint where, const std::vector<std::string>& paths);
	void InjectResize(float width, float height);
	void InjectCloseRequest();

	std::string Title() const;
	// Whether the window marks its document as having unsaved changes.
	bool IsEdited() const;
	bool IsShown() const;
	Look GetLook() const;
	int InvalidateCount() const;
	// What was asked to reach the screen since the last call.
	BRegion TakeInvalidated();
	// How often the window was brought to the front.
	int ActivateCount() const;
	Window* GetWindow() const { return window; }

	// Each peer has a number of its own, in the order the peers were made;
	// numbers are never used again.
	int Serial() const { return serial; }
	// How often the window read the buttons held (its tracking loops poll
	// them), so that a caller can tell when a change has been seen.
	long ButtonPolls() const;
	// How many reads of the buttons there had been when a tracking loop
	// last found nothing to do; -1 before it ever did.
	long PollsAtLastPause() const;

	// The serials of the peers that exist, in order.
	static std::vector<int> Serials();
	// Runs the function on the peer with that serial while the peer cannot
	// go; false when it is gone. The function must not wait for the
	// window's thread.
	static bool WithPeer(int serial, const std::function<void(HeadlessWindowPeer&)>& function);

private:
	void Post(const BMessage& message);

	mutable std::mutex mutex;
	Window* window;
	Rectangle frame;
	std::string title;
	bool edited = false;
	Look look;
	bool shown = false;
	bool closed = false;
	BPoint mousePoint;
	int mouseButtons = 0;
	int pointerModifiers = -1;
	int invalidated = 0;
	BRegion invalidatedArea;
	int activated = 0;
	mutable long buttonPolls = 0;
	long pollsAtLastPause = -1;
	const int serial;
	std::unique_ptr<Canvas> frontBuffer;
};
