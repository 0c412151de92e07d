/*
 * Builds an offscreen canvas and the pair of views that draw into it. Both edges of the view's
 * rectangle are inclusive, so a width of 10 needs 11 columns of pixels.
 */
#include "Bitmap.h"

#include "Platform.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Bitmap::Bitmap(int width, int height, long colorSpace)
	: colorSpace(colorSpace), pixels(Platform::Current().CreateCanvas(width + 1, height + 1)),
	  nativeView(new NativeView(Rectangle(0, 0, width, height), "bitmap view", NativeView::followAllSides,
                                NativeView::willDraw | NativeView::frameEvents)),
	  view(new BitmapView(nativeView.get()))
{
	nativeView->AttachToBitmap(pixels.get(), &lock);
}

Bitmap::~Bitmap()
{
	// Each object goes before the one it was given: the view before its native view, that before
	// the pixels.
	view.reset();
	nativeView.reset();
	pixels.reset();
}
