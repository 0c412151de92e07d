#pragma once

#include "app/Canvas.h"

#include <cairo.h>
#include <cstdint>
#include <mutex>
#include <vector>

// Pixels in a cairo image surface (ARGB32), white until drawn. Every
// operation takes the canvas's mutex, so a window thread may draw while the
// main thread paints from it.
class CairoCanvas : public Canvas {
public:
	CairoCanvas(int pixelWidth, int pixelHeight);
	// Draws onto another kind of surface (a PDF page, a printer's), with
	// the transformation given from canvas to surface coordinates; it
	// has no pixels to read or write as an image.
	CairoCanvas(cairo_surface_t* target, const cairo_matrix_t& matrix, int width, int height);
	~CairoCanvas() override;

	int PixelWidth() const override;
	int PixelHeight() const override;
	void Fill(const DrawingState& state, const Path& path) override;
	void Stroke(const DrawingState& state, const Path& path, bool squareEnds) override;
	void DrawText(const DrawingState& state, string_slice text, BPoint baseline) override;
	void CopyFrom(const DrawingState& state, Canvas& source, const Rectangle& rect) override;
	// An image's rows are moved in memory.
	bool MoveRect(const Rectangle& rect, int dx, int dy) override;
	void Sync() override;
	void FillWave(const DrawingState& state, const Rectangle& rect) override;
	rgb_color PixelAt(int x, int y) const override;
	bool WritePNG(const std::string& path) const override;

	// New size; what fits stays, new pixels are white.
	void Resize(int pixelWidth, int pixelHeight);
	// Paints the area (device pixels) onto another context.
	void PaintTo(cairo_t* target, int x, int y, int width, int height) const;

private:
	// The canvas's context, set to the state's clipping, colour and mode,
	// with no path. Called with the mutex held.
	cairo_t* Begin(const DrawingState& state, bool translateToCentres);
	void DropContext();
	static void AddPath(cairo_t* cr, const Path& path);

	mutable std::mutex mutex;
	cairo_surface_t* surface;
	// An image's pixels, or another surface drawn through the matrix.
	bool isImage = true;
	cairo_matrix_t toSurface;
	int targetWidth = 0;
	int targetHeight = 0;
	cairo_t* context = nullptr;
	// The wave's tile (4 x 3) in the colour it was last drawn in.
	cairo_surface_t* waveTile = nullptr;
	uint32_t waveColour = 0;
	// The clip the context has, when it has one.
	bool clipped = false;
	std::vector<BRegion::Span> appliedClip;
};
