#pragma once

#include "app/NativeView.h"
#include "app/View.h"
#include "app/Window.h"

#include <cstdint>

class DocumentView final : public View {
public:
	using View::View;
};

// A window that is never shown, holding the one view a document is drawn
// in; the test's thread plays the window's.
class HeadlessWindow {
public:
	explicit HeadlessWindow(Rectangle frame, const char* title = "test", const char* viewName = "TarnwickView",
	                        uint32_t flags = NativeView::willDraw | NativeView::frameEvents)
		: window(new Window(frame, title))
	{
		auto* native = new NativeView(window->Bounds(), viewName, NativeView::followAllSides, flags);
		window->AddChild(native);
		view = new DocumentView(native);
	}
	~HeadlessWindow()
	{
		delete view;
		delete window;
	}
	HeadlessWindow(const HeadlessWindow&) = delete;
	HeadlessWindow& operator=(const HeadlessWindow&) = delete;

	Window* const window;
	DocumentView* view;
};
