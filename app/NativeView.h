#pragma once

#include "BMessage.h"
#include "BPoint.h"
#include "Canvas.h"
#include "DrawingState.h"
#include "Rectangle.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class View;
class Window;

// The window-system view behind a View: it draws into a window's front
// buffer or a bitmap, keeps the drawing-state stack, and turns each
// window-system event into a call on its View.
class NativeView {
public:
	// Resizing mode: the frame follows all four sides of the parent.
	static constexpr uint32_t followAllSides = 0x1111;
	// Flags: wants Draw calls; wants frame-resize events.
	static constexpr uint32_t willDraw = 0x20000000;
	static constexpr uint32_t frameEvents = 0x01000000;
	// Transit codes of MouseMoved.
	static constexpr int enteredView = 0;
	static constexpr int insideView = 1;
	static constexpr int exitedView = 2;
	static constexpr int outsideView = 3;

	NativeView(const Rectangle& frame, const char* name, uint32_t resizingMode, uint32_t flags);
	NativeView(const NativeView&) = delete;
	NativeView& operator=(const NativeView&) = delete;

	void SetView(View* view) { this->view = view; }
	View* GetView() const { return view; }
	const std::string& Name() const { return name; }
	Window* GetWindow() const { return window; }
	Rectangle Bounds() const;
	Rectangle Frame() const { return frame; }

	// Window-system hooks, called on the window's thread with it locked.
	void Draw(const Rectangle& updateRect);
	void MouseDown(BPoint where);
	void KeyDown(const char* bytes, int numBytes);
	void MouseMoved(BPoint where, int transit, const BMessage* dragged);
	void FrameResized(float width, float height);
	void MessageReceived(BMessage* message);
	// Drops every queued pointer-motion message of the window.
	void CleanMessageQueue();

	// Drawing, with the current state.
	DrawingState& State() { return states.back(); }
	void PushState();
	void PopState();
	void ConstrainClippingRegion(const BRegion* region);
	void Fill(const Path& path);
	void FillWave(const Rectangle& rect);
	void Stroke(const Path& path, bool squareEnds);
	void DrawText(string_slice text, BPoint baseline, float width);
	void CopyFrom(Canvas& source, const Rectangle& rect);
	// See Canvas::MoveRect.
	bool MoveRect(const Rectangle& rect, int dx, int dy);
	void Sync();
	Canvas* GetCanvas() const { return canvas; }

	BPoint MousePoint() const;
	int MouseButtons();
	// The modifier keys held now; -1 when the window system does not say.
	int PointerModifiers() const;
	// See WindowPeer::DragOut; the point in the view's coordinates.
	bool DragOut(BPoint where, const std::string& text, const std::string& xml);
	void TrackingPaused();
	void LockOwner();
	void UnlockOwner();
	void PostToOwner(const BMessage& message);

	// Binding, by the window or the bitmap that holds the view.
	void AttachToWindow(Window* window, Canvas* frontBuffer);
	void AttachToBitmap(Canvas* pixels, std::recursive_mutex* bitmapLock);
	void SetFrameSize(float width, float height);
	// The area drawn since the last call (empty when none).
	BRegion TakeDrawnRegion();

private:
	void MarkDrawn(Rectangle area);
	static Rectangle PathBounds(const Path& path);

	static constexpr int maxDrawnRects = 32;

	Rectangle frame;
	std::string name;
	View* view = nullptr;
	Window* window = nullptr;
	Canvas* canvas = nullptr;
	std::recursive_mutex* bitmapLock = nullptr;
	std::vector<DrawingState> states;
	std::mutex drawnMutex;
	BRegion drawn;
};
