#pragma once

#include "View.h"

class WindowDirector;

// A document window's view: it hands every event to the window's director.
class TarnwickView final : public View {
public:
	explicit TarnwickView(NativeView* nativeView) : View(nativeView) {}
	~TarnwickView() = default;

	// Called by the window once its director exists.
	void SetDirector(WindowDirector* director) { this->director = director; }
	WindowDirector* GetDirector() const { return director; }

	void Draw(Rectangle updateRect) override;
	void MouseDown(int x, int y) override;
	void KeyDown(string_slice key) override;
	void MouseMoved(int transit) override;
	// The window's own resize hook reaches the director instead.
	void FrameResized(int width, int height) override {}
	// 'Scr+' is one step of an animated scroll, 'Lay+' one slice of the
	// layout still waiting.
	void MessageReceived(Message* message) override;

private:
	WindowDirector* director = nullptr;
};
