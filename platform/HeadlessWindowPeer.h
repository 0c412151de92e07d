#pragma once

#include "app/BMessage.h"
#include "app/WindowPeer.h"

#include <memory>
#include <mutex>
#include <string>

class Window;

// A window without a screen: its frame, title and front buffer in memory.
// The caller plays the user by injecting events, which reach the window's
// queue as the window system's messages would.
class HeadlessWindowPeer : public WindowPeer {
public:
	HeadlessWindowPeer(Window* window, const Rectangle& frame, const std::string& title, Look look);

	void Show() override;
	void Hide() override;
	void SetTitle(const std::string& title) override;
	void SetLook(Look look) override;
	Rectangle Frame() const override;
	void MoveTo(float left, float top) override;
	void ResizeTo(float width, float height) override;
	void Activate() override {}
	Canvas& FrontBuffer() override { return *frontBuffer; }
	void Invalidate(const Rectangle& area) override;
	BPoint MousePoint() const override;
	int MouseButtons() const override;
	void Close() override;

	// Events, as a user would cause them.
	void InjectMouseDown(BPoint where, int buttons, int clicks, int modifiers);
	void InjectMouseMoved(BPoint where);
	void InjectMouseUp(BPoint where);
	void InjectKey(const std::string& bytes, int modifiers);
	void InjectResize(float width, float height);
	void InjectCloseRequest();

	std::string Title() const;
	bool IsShown() const;
	Look GetLook() const;
	int InvalidateCount() const;

private:
	void Post(const BMessage& message);

	mutable std::mutex mutex;
	Window* window;
	Rectangle frame;
	std::string title;
	Look look;
	bool shown = false;
	bool closed = false;
	BPoint mousePoint;
	int mouseButtons = 0;
	int invalidated = 0;
	std::unique_ptr<Canvas> frontBuffer;
};
