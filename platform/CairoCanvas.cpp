/*
 * Carries out canvas drawing with cairo, either on an image of its own or on a surface handed in
 * with a matrix. A drawing operation locks the mutex, has Begin prepare the one long-lived context
 * for the given state, then adds its path, tile, glyphs or source and paints. Since the context
 * outlives each operation, Begin must undo whatever the last one left: path, matrix, clip,
 * operator and source colour. MoveRect and PixelAt bypass the context and work on the pixel
 * memory, so they flush the surface first.
 */
#include "CairoCanvas.h"

#include "CairoFace.h"

#include <algorithm>
#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Sizes below 1 become 1, so even an empty canvas has a surface that can be drawn on: 0 x 20 gives
// 1 x 20.
cairo_surface_t* WhiteSurface(int width, int height)
{
	cairo_surface_t* surface =
		cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width > 0 ? width : 1, height > 0 ? height : 1);
	cairo_t* cr = cairo_create(surface);
	cairo_set_source_rgb(cr, 1, 1, 1);
	cairo_paint(cr);
	cairo_destroy(cr);
	return surface;
}

}  // namespace

CairoCanvas::CairoCanvas(int width, int height) : surface(WhiteSurface(width, height))
{
	cairo_matrix_init_identity(&toSurface);
}

// Takes its own reference to the target, which the destructor releases; the caller keeps and
// releases its own. The width and height are only reported back, as such a surface is not asked
// for its size.
CairoCanvas::CairoCanvas(cairo_surface_t* target, const cairo_matrix_t& matrix, int width, int height)
	: surface(cairo_surface_reference(target)), isImage(false), toSurface(matrix), targetWidth(width),
	  targetHeight(height)
{
}

CairoCanvas::~CairoCanvas()
{
	DropContext();
	if (waveTile)
		cairo_surface_destroy(waveTile);
	cairo_surface_destroy(surface);
}

// Locked because Resize may replace the surface from another thread.
int CairoCanvas::PixelWidth() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return isImage ? cairo_image_surface_get_width(surface) : targetWidth;
}

int CairoCanvas::PixelHeight() const
{
	std::lock_guard<std::mutex> guard(mutex);
	return isImage ? cairo_image_surface_get_height(surface) : targetHeight;
}

cairo_t* CairoCanvas::Begin(const DrawingState& state, bool translateToCentres)
{
	// One context serves every operation: making one, and finding its font
	// again, would cost more than most operations do.
	if (context && cairo_status(context) != CAIRO_STATUS_SUCCESS) {
		// An error sticks to a cairo context and makes it ignore all later drawing, so a failed
		// one is replaced instead of reused.
		cairo_destroy(context);
		context = nullptr;
	}
	if (!context) {
		context = cairo_create(surface);
		clipped = false;
	}
	cairo_t* cr = context;
	cairo_new_path(cr);
	// Set before the clip is built, because the clip's rectangles are in canvas coordinates; it
	// also removes the half-pixel shift of an earlier operation.
	cairo_set_matrix(cr, &toSurface);
	if (state.hasClip) {
		if (!clipped || appliedClip != state.clip.Spans()) {
			// cairo_clip can only narrow the present clip, so the old one must go first. Spans
			// include their last pixel, hence the + 1: left 2 to right 5 is 4 pixels wide. A clip
			// without spans leaves an empty path, and nothing is drawn.
			cairo_reset_clip(cr);
			for (const BRegion::Span& s : state.clip.Spans())
				cairo_rectangle(cr, s.left, s.top, s.right - s.left + 1, s.bottom - s.top + 1);
			cairo_clip(cr);
			appliedClip = state.clip.Spans();
			clipped = true;
		}
	}
	else if (clipped) {
		cairo_reset_clip(cr);
		clipped = false;
	}
	const rgb_color& c = state.highColor;
	if (state.drawingMode == DrawingState::alphaMode) {
		cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
		cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
	}
	else {
		// Copy mode puts the colour down as it is, opaque.
		cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
		cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
	}
	// Moves whole coordinates to pixel centres. Without a scaling matrix, a pen 1 wide along y = 3
	// then covers 3 to 4, exactly one row, instead of half of two rows.
	if (translateToCentres)
		cairo_translate(cr, 0.5, 0.5);
	return cr;
}

// Must run before the surface is replaced, since the context stays bound to the surface it was
// made for. A new context has no clip, so the record of one is cleared too.
void CairoCanvas::DropContext()
{
	if (context)
		cairo_destroy(context);
	context = nullptr;
	clipped = false;
}

void CairoCanvas::AddPath(cairo_t* cr, const Path& path)
{
	for (const Path::Segment& s : path.Segments()) {
		switch (s.op) {
			case Path::MoveOp:
				cairo_move_to(cr, s.points[0].x, s.points[0].y);
				break;
			case Path::LineOp:
				cairo_line_to(cr, s.points[0].x, s.points[0].y);
				break;
			case Path::CurveOp:
				cairo_curve_to(cr, s.points[0].x, s.points[0].y, s.points[1].x, s.points[1].y, s.points[2].x,
				               s.points[2].y);
				break;
			case Path::CloseOp:
				cairo_close_path(cr);
				break;
		}
	}
}

void CairoCanvas::Fill(const DrawingState& state, const Path& path)
{
	std::lock_guard<std::mutex> guard(mutex);
	cairo_t* cr = Begin(state, true);
	AddPath(cr, path);
	cairo_fill(cr);
}

// Square ends reach half the pen's width beyond the end points; butt ends stop at them. The pen
// width is in canvas units, so the surface's matrix scales it too.
void CairoCanvas::Stroke(const DrawingState& state, const Path& path, bool squareEnds)
{
	std::lock_guard<std::mutex> guard(mutex);
	cairo_t* cr = Begin(state, true);
	AddPath(cr, path);
	cairo_set_line_width(cr, state.penSize);
	cairo_set_line_cap(cr, squareEnds ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
	cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
	cairo_stroke(cr);
}

void CairoCanvas::FillWave(const DrawingState& state, const Rectangle& rect)
{
	std::lock_guard<std::mutex> guard(mutex);
	const rgb_color& c = state.highColor;
	uint32_t colour = ((uint32_t) c.alpha << 24) | ((uint32_t) c.red << 16) | ((uint32_t) c.green << 8) | c.blue;
	// The tile is rebuilt only when the colour or its alpha changes. The context may still hold
	// the old tile as its source, but cairo counts references, so releasing ours here does not
	// pull it away.
	if (!waveTile || waveColour != colour) {
		if (waveTile)
			cairo_surface_destroy(waveTile);
		waveTile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 3);
		cairo_surface_flush(waveTile);
		unsigned char* data = cairo_image_surface_get_data(waveTile);
		int stride = cairo_image_surface_get_stride(waveTile);
		// Premultiplied, as cairo keeps its pixels.
		auto premultiplied = [&](int value) { return (uint32_t) (value * c.alpha / 255); };
		// With alpha 128, a red of 200 is stored as 200 * 128 / 255 = 100.
		uint32_t pixel = ((uint32_t) c.alpha << 24) | (premultiplied(c.red) << 16) | (premultiplied(c.green) << 8) |
		                 premultiplied(c.blue);
		// The row that is coloured in each column: column 0 in row 0, columns 1 and 3 in row 1,
		// column 2 in row 2. Repeated every 4 pixels this makes a zigzag.
		static constexpr int rise[] = {0, 1, 2, 1};
		for (int row = 0; row < 3; ++row) {
			auto* line = reinterpret_cast<uint32_t*>(data + row * stride);
			for (int column = 0; column < 4; ++column)
				line[column] = rise[column] == row ? pixel : 0;
		}
		// Tells cairo that the pixels were changed behind its back; the flush above is the other
		// half of that pair.
		cairo_surface_mark_dirty(waveTile);
		waveColour = colour;
	}
	// The tile repeated from the rectangle's corner, one pixel-aligned
	// fill for the whole wave: pixman's fast path.
	cairo_t* cr = Begin(state, false);
	cairo_pattern_t* tile = cairo_pattern_create_for_surface(waveTile);
	cairo_pattern_set_extend(tile, CAIRO_EXTEND_REPEAT);
	cairo_pattern_set_filter(tile, CAIRO_FILTER_NEAREST);
	cairo_matrix_t matrix;
	// A pattern's matrix leads from canvas to tile, so the shift is negative: with left at 10, x =
	// 10 reads column 0 and x = 14 reads column 0 again.
	cairo_matrix_init_translate(&matrix, -(double) (int) rect.left, -(double) (int) rect.top);
	cairo_pattern_set_matrix(tile, &matrix);
	cairo_set_source(cr, tile);
	// Between its crests the page shows through, in either drawing mode.
	cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
	// The right edge is included, so 10 to 17 is 8 pixels, two tiles. The height is the tile's 3
	// rows, whatever the rectangle's bottom says.
	cairo_rectangle(cr, (int) rect.left, (int) rect.top, (int) rect.right - (int) rect.left + 1, 3);
	cairo_fill(cr);
	cairo_pattern_destroy(tile);
}

// Draws nothing for an empty text or for a font that is not a CairoFace. The baseline is used as
// given, without the shift to pixel centres.
void CairoCanvas::DrawText(const DrawingState& state, string_slice text, BPoint baseline)
{
	auto face = dynamic_cast<const CairoFace*>(state.font.get());
	if (!face || text.empty())
		return;
	std::lock_guard<std::mutex> guard(mutex);
	cairo_t* cr = Begin(state, false);
	// Glyph edges blend with what is below in either mode.
	cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
	face->Draw(cr, text, baseline.x, baseline.y);
}

void CairoCanvas::CopyFrom(const DrawingState& state, Canvas& source, const Rectangle& rect)
{
	auto from = dynamic_cast<CairoCanvas*>(&source);
	// Copying from itself would lock the same mutex twice.
	if (!from || from == this)
		return;
	BRegion::Span area = BRegion::SpanOf(rect);
	// Takes both mutexes without deadlock, even if another thread copies between the same two
	// canvases the other way.
	std::scoped_lock guard(mutex, from->mutex);
	cairo_t* cr = Begin(state, false);
	cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
	// Both canvases share one origin, so the area lands at the coordinates it came from.
	cairo_set_source_surface(cr, from->surface, 0, 0);
	cairo_rectangle(cr, area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1);
	cairo_fill(cr);
	// The source's pixels are not held beyond the copy.
	cairo_set_source_rgb(cr, 0, 0, 0);
}

// Returns false when there are no ARGB32 pixels to move, and true when the move is done or nothing
// of it lies inside. The state's clip plays no part, and pixels uncovered by the move keep their
// old content.
bool CairoCanvas::MoveRect(const Rectangle& rect, int dx, int dy)
{
	std::lock_guard<std::mutex> guard(mutex);
	if (!isImage || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
		return false;
	int width = cairo_image_surface_get_width(surface);
	int height = cairo_image_surface_get_height(surface);
	BRegion::Span from = BRegion::SpanOf(rect);
	// Only what lies inside the canvas, before and after the move.
	int left = std::max({from.left, 0, -dx});
	// With a width of 100 and dx = 5, right is at most 94, which lands on 99. For dx = -5 the left
	// bound above is at least 5, which lands on 0.
	int right = std::min({from.right, width - 1, width - 1 - dx});
	int top = std::max({from.top, 0, -dy});
	int bottom = std::min({from.bottom, height - 1, height - 1 - dy});
	if (left > right || top > bottom)
		return true;
	cairo_surface_flush(surface);
	unsigned char* data = cairo_image_surface_get_data(surface);
	int stride = cairo_image_surface_get_stride(surface);
	size_t rowBytes = (size_t) (right - left + 1) * 4;
	auto row = [&](int y) { return data + (ptrdiff_t) y * stride + (ptrdiff_t) left * 4; };
	if (left == 0 && right == width - 1 && dx == 0) {
		// Whole rows lie one after the other: one move.
		memmove(row(top + dy), row(top), (size_t) (bottom - top) * (size_t) stride + rowBytes);
	}
	else if (dy > 0) {
		// Moving down starts at the bottom, so that no row is overwritten before it is read: for
		// dy = 1, row 4 goes to 5 before row 3 goes to 4. The other branch goes from the top for
		// the same reason; overlap within a row is left to memmove.
		for (int y = bottom; y >= top; --y)
			memmove(row(y + dy) + dx * 4, row(y), rowBytes);
	}
	else {
		for (int y = top; y <= bottom; ++y)
			memmove(row(y + dy) + dx * 4, row(y), rowBytes);
	}
	cairo_surface_mark_dirty_rectangle(surface, left + dx, top + dy, right - left + 1, bottom - top + 1);
	return true;
}

void CairoCanvas::Sync()
{
	std::lock_guard<std::mutex> guard(mutex);
	cairo_surface_flush(surface);
}

// Gives transparent black outside the image, and for a canvas that is no image.
rgb_color CairoCanvas::PixelAt(int x, int y) const
{
	std::lock_guard<std::mutex> guard(mutex);
	if (!isImage)
		return rgb_color{0, 0, 0, 0};
	int width = cairo_image_surface_get_width(surface);
	int height = cairo_image_surface_get_height(surface);
	if (x < 0 || y < 0 || x >= width || y >= height)
		return rgb_color{0, 0, 0, 0};
	cairo_surface_flush(surface);
	const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
	uint32_t pixel = ((const uint32_t*) row)[x];
	uint8_t a = (uint8_t) (pixel >> 24);
	// Undoes the premultiplication, rounding to nearest: 100 at alpha 128 gives (25500 + 64) / 128
	// = 199. Alpha 0 would divide by zero and holds no colour anyway.
	auto channel = [a](uint32_t value) { return (uint8_t) (a == 0 ? 0 : (value * 255 + a / 2) / a); };
	return rgb_color{channel((pixel >> 16) & 0xFF), channel((pixel >> 8) & 0xFF), channel(pixel & 0xFF), a};
}

bool CairoCanvas::WritePNG(const std::string& path) const
{
	std::lock_guard<std::mutex> guard(mutex);
	if (!isImage)
		return false;
	return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Does nothing on a surface that was handed in. The old pixels are painted at the top left corner
// of a white image, so shrinking cuts off the right and bottom.
void CairoCanvas::Resize(int width, int height)
{
	std::lock_guard<std::mutex> guard(mutex);
	if (!isImage ||
	    (width == cairo_image_surface_get_width(surface) && height == cairo_image_surface_get_height(surface)))
		return;
	DropContext();
	cairo_surface_t* resized = WhiteSurface(width, height);
	cairo_t* cr = cairo_create(resized);
	cairo_set_source_surface(cr, surface, 0, 0);
	cairo_paint(cr);
	cairo_destroy(cr);
	cairo_surface_destroy(surface);
	surface = resized;
}

// The canvas's origin falls on the target's, so x and y pick the area in both. Save and restore
// keep the target's own source, and the mutex holds off drawing until the paint is done.
void CairoCanvas::PaintTo(cairo_t* target, int x, int y, int width, int height) const
{
	std::lock_guard<std::mutex> guard(mutex);
	cairo_save(target);
	cairo_set_source_surface(target, surface, 0, 0);
	cairo_rectangle(target, x, y, width, height);
	cairo_fill(target);
	cairo_restore(target);
}
