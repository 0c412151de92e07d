#pragma once

#include "app/WindowPeer.h"

#include <memory>
#include <string>

class Window;
struct GtkWindowState;
typedef struct _GtkWindow GtkWindow;

// A window on the desktop: a GtkWindow with one GtkDrawingArea, owned by
// the main thread. Its front buffer is shared with the window's thread;
// GDK events become messages in the window's queue, and the pointer
// position and buttons are kept where the window's thread can read them.
class GtkWindowPeer : public WindowPeer {
public:
	GtkWindowPeer(Window* window, const Rectangle& frame, const std::string& title, Look look);
	~GtkWindowPeer() override;

	void Show() override;
	void Hide() override;
	void SetTitle(const std::string& title) override;
	void SetEdited(bool edited) override;
	void SetLook(Look look) override;
	Rectangle Frame() const override;
	void MoveTo(float left, float top) override;
	void ResizeTo(float width, float height) override;
	void Activate() override;
	Canvas& FrontBuffer() override;
	void Invalidate(const Rectangle& area) override;
	void InvalidateRegion(const BRegion& area) override;
	void WaitForScreen() override;
	BPoint MousePoint() const override;
	int MouseButtons() const override;
	int PointerModifiers() const override;
	bool DragOut(BPoint where, const std::string& text, const std::string& xml) override;
	void Close() override;

	// How often the window system has painted the window so far.
	int PaintCount() const;
	// The native window, for an alert to attach to; null once closed. Main
	// thread only.
	GtkWindow* NativeWindow() const;

private:
	std::shared_ptr<GtkWindowState> state;
};
