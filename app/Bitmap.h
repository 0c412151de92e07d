#pragma once

#include "Canvas.h"
#include "NativeView.h"
#include "View.h"

#include <memory>
#include <mutex>

// An offscreen image covering (0, 0)-(width, height), with a view of its
// own. Drawing into the view is bracketed by Lock and Unlock.
class Bitmap {
public:
	Bitmap(int width, int height, long colorSpace);
	~Bitmap();
	Bitmap(const Bitmap&) = delete;
	Bitmap& operator=(const Bitmap&) = delete;

	void Lock() { lock.lock(); }
	void Unlock() { lock.unlock(); }
	View* GetView() { return view.get(); }
	long GetColorSpace() const { return colorSpace; }
	Canvas* NativeBitmap() const { return pixels.get(); }

private:
	// The view's only job beyond the base is being destroyable here.
	class BitmapView final : public View {
	public:
		using View::View;
		~BitmapView() = default;
	};

	std::recursive_mutex lock;
	long colorSpace;
	std::unique_ptr<Canvas> pixels;
	std::unique_ptr<NativeView> nativeView;
	std::unique_ptr<BitmapView> view;
};
