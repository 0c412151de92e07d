#pragma once

#include "Rectangle.h"

#include "DrawingState.h"
#include "Path.h"
#include "Rectangle.h"
#include "foundation/string_slice.h"
#include "rgb_color.h"

#include <string>

// A grid of pixels the platform draws into: a window's front buffer or an
// offscreen bitmap. Coordinates name pixel centres: the point (x, y) is the
// middle of pixel (x, y). Each operation applies the state's colour,
// drawing mode and clipping. Safe to call from any thread.
class Canvas {
public:
	virtual ~Canvas() = default;

	virtual int PixelWidth() const = 0;
	virtual int PixelHeight() const = 0;
	virtual void Fill(const DrawingState& state, const Path& path) = 0;
	// Lines get square ends so that both end pixels are covered.
	virtual void Stroke(const DrawingState& state, const Path& path, bool squareEnds) = 0;
	virtual void DrawText(const DrawingState& state, string_slice text, BPoint baseline) = 0;
	// Copies the pixels of the source's rectangle to the same place here.
	virtual void CopyFrom(const DrawingState& state, Canvas& source, const Rectangle& rect) = 0;
	// Moves the pixels of the rectangle by (dx, dy) within this canvas, as
	// scrolling does; what falls outside the canvas is dropped, and the
	// pixels the rectangle leaves keep what they held. False when this
	// canvas cannot: then the caller draws the destination itself.
	virtual bool MoveRect(const Rectangle& rect, int dx, int dy);
	virtual void Sync() = 0;
	// A wave one pixel thick in the high colour, from the rectangle's left
	// column to its right one: down from its top row to two rows lower and
	// back, a crest every four columns (the underline of a misspelled
	// word). This fills it pixel by pixel; canvases do it faster.
	virtual void FillWave(const DrawingState& state, const Rectangle& rect);

	// What the pixels hold, unpremultiplied.
	virtual rgb_color PixelAt(int x, int y) const = 0;
	virtual bool WritePNG(const std::string& path) const = 0;
};
