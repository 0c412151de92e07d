#include "PangoFace.h"

#include "ShapedTextCache.h"
#include "foundation/UTF8Utils.h"

#include <pango/pangocairo.h>

#include <atomic>
#include <iterator>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Pango's font maps belong to one thread each: every thread measures and
// draws through contexts of its own, released when the thread ends.
struct ThreadContext {
	PangoContext* context = nullptr;
	PangoContext* drawContext = nullptr;
	~ThreadContext()
	{
		if (context)
			g_object_unref(context);
		if (drawContext)
			g_object_unref(drawContext);
	}
	PangoContext* Get()
	{
		if (!context) {
			context = pango_font_map_create_context(pango_cairo_font_map_get_default());
			cairo_font_options_t* options = cairo_font_options_create();
			cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
			cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
			pango_cairo_context_set_font_options(context, options);
			cairo_font_options_destroy(options);
		}
		return context;
	}
	// Set up as a layout made on a canvas would be: the image surface's font
	// options, with unhinted metrics. Every canvas is such a surface, so
	// text shaped here draws on any of them as it would have there.
	PangoContext* Drawing()
	{
		if (!drawContext) {
			cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
			cairo_t* cr = cairo_create(surface);
			drawContext = pango_cairo_create_context(cr);
			cairo_destroy(cr);
			cairo_surface_destroy(surface);
			cairo_font_options_t* options = cairo_font_options_create();
			cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
			pango_cairo_context_set_font_options(drawContext, options);
			cairo_font_options_destroy(options);
		}
		return drawContext;
	}
};

thread_local ThreadContext threadContext;

std::atomic<uint64_t> faceSerials{0};

}  // namespace

PangoFace::PangoFace(const char* family, int size, int style)
	: description(pango_font_description_new()), serial(++faceSerials), size(size)
{
	pango_font_description_set_family(description, family);
	pango_font_description_set_weight(description, (style & 1) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
	pango_font_description_set_style(description, (style & 2) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
	pango_font_description_set_absolute_size(description, (double) size * PANGO_SCALE);

	PangoContext* context = threadContext.Get();
	PangoFont* font = pango_font_map_load_font(pango_context_get_font_map(context), context, description);
	metrics = Metrics{0, 0, 0};
	resolvedFamily = family;
	bold = style & 1;
	italic = style & 2;
	if (font) {
		PangoFontMetrics* m = pango_font_get_metrics(font, nullptr);
		float ascent = (float) pango_font_metrics_get_ascent(m) / PANGO_SCALE;
		float descent = (float) pango_font_metrics_get_descent(m) / PANGO_SCALE;
		float height = (float) pango_font_metrics_get_height(m) / PANGO_SCALE;
		float leading = height > ascent + descent ? height - ascent - descent : 0;
		metrics = Metrics{ascent, descent, leading};
		pango_font_metrics_unref(m);
		PangoFontDescription* chosen = pango_font_describe(font);
		if (const char* name = pango_font_description_get_family(chosen))
			resolvedFamily = name;
		bold = pango_font_description_get_weight(chosen) >= PANGO_WEIGHT_BOLD;
		PangoStyle slant = pango_font_description_get_style(chosen);
		italic = slant == PANGO_STYLE_ITALIC || slant == PANGO_STYLE_OBLIQUE;
		pango_font_description_free(chosen);
		g_object_unref(font);
	}
}

PangoFace::~PangoFace()
{
	pango_font_description_free(description);
}

PangoLayout* PangoFace::MakeLayout(string_slice text) const
{
	PangoLayout* layout = pango_layout_new(threadContext.Get());
	pango_layout_set_font_description(layout, description);
	pango_layout_set_text(layout, text.begin() ? text.begin() : "", (int) text.length());
	return layout;
}

float PangoFace::Width(string_slice text) const
{
	if (text.length() > longText)
		return (float) Pieces(text).back().second;
	return ShortWidth(text);
}

float PangoFace::ShortWidth(string_slice text) const
{
	if (text.empty())
		return 0;
	ShapedTextCache& cache = ShapedTextCache::ForThread();
	ShapedTextCache::Entry& entry = cache.Find(serial, text);
	if (!entry.measured) {
		PangoLayout* layout = MakeLayout(text);
		PangoRectangle logical;
		pango_layout_get_extents(layout, nullptr, &logical);
		g_object_unref(layout);
		cache.CountShaped(text.length());
		entry.width = (float) logical.width / PANGO_SCALE;
		entry.measured = true;
	}
	return entry.width;
}

namespace {

// Whether a piece may start with this character: not a combining mark or a
// joiner, which belong with the character before them.
bool MayStartPiece(unsigned char byte)
{
	return byte < 0x80 || (byte >= 0xC0 && byte != 0xCC && byte != 0xCD && byte != 0xE2 && byte != 0xEF);
}

}  // namespace

std::vector<std::size_t> PangoFace::PieceStarts(string_slice text)
{
	// Cuts come where a hash of the four bytes before falls on a chosen
	// value, at least minPiece bytes after the last cut; a run without
	// one is cut after maxPiece bytes (at any character after twice that).
	static constexpr std::size_t minPiece = 256;
	static constexpr std::size_t maxPiece = 1024;
	const auto* bytes = (const unsigned char*) text.begin();
	std::size_t length = text.length();
	std::vector<std::size_t> starts{0};
	std::size_t start = 0;
	uint32_t last4 = 0;
	for (std::size_t i = 1; i < length; ++i) {
		last4 = (last4 << 8) | bytes[i - 1];
		std::size_t piece = i - start;
		if (piece < minPiece || !UTF8Utils::IsFirstByte((char) bytes[i]))
			continue;
		bool chosen = ((last4 * 2654435761u) >> 25) == 0;
		bool may = MayStartPiece(bytes[i]);
		if ((may && (chosen || piece >= maxPiece)) || piece >= 2 * maxPiece) {
			starts.push_back(i);
			start = i;
		}
	}
	return starts;
}

std::vector<std::pair<std::size_t, double>> PangoFace::Pieces(string_slice text) const
{
	ShapedTextCache& cache = ShapedTextCache::ForThread();
	if (ShapedTextCache::Entry& entry = cache.Find(serial, text); entry.measured)
		return entry.pieces;
	// Measuring the pieces may push the text's own entry out: it is
	// looked up again when they are done.
	std::vector<std::size_t> starts = PieceStarts(text);
	std::vector<std::pair<std::size_t, double>> pieces;
	double x = 0;
	for (std::size_t i = 0; i < starts.size(); ++i) {
		std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.length();
		pieces.emplace_back(starts[i], x);
		x += ShortWidth(string_slice(text.begin() + starts[i], text.begin() + end));
	}
	pieces.emplace_back(text.length(), x);
	ShapedTextCache::Entry& entry = cache.Find(serial, text);
	entry.pieces = pieces;
	entry.width = (float) x;
	entry.measured = true;
	return pieces;
}

std::vector<float> PangoFace::Escapements(string_slice text) const
{
	if (text.length() <= longText) {
		std::vector<float> escapements;
		if (text.empty())
			return escapements;
		PangoLayout* layout = MakeLayout(text);
		const char* p = text.begin();
		while (p < text.end()) {
			PangoRectangle position;
			pango_layout_index_to_pos(layout, (int) (p - text.begin()), &position);
			float width = (float) (position.width < 0 ? -position.width : position.width) / PANGO_SCALE;
			escapements.push_back(size > 0 ? width / (float) size : 0);
			p += UTF8Utils::BytesForChar((unsigned char) *p);
		}
		g_object_unref(layout);
		return escapements;
	}
	// Asking a position per character costs a walk over the whole layout
	// each time: long texts go piece by piece, each walked once.
	std::vector<float> escapements;
	std::vector<std::size_t> starts = PieceStarts(text);
	for (std::size_t i = 0; i < starts.size(); ++i) {
		std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.length();
		std::vector<float> piece = PieceEscapements(string_slice(text.begin() + starts[i], text.begin() + end));
		escapements.insert(escapements.end(), piece.begin(), piece.end());
	}
	return escapements;
}

std::vector<float> PangoFace::PieceEscapements(string_slice text) const
{
	// The character each byte belongs to.
	std::vector<int> charOfByte(text.length());
	int chars = 0;
	for (std::size_t i = 0; i < text.length();) {
		std::size_t bytes = UTF8Utils::BytesForChar((unsigned char) text.begin()[i]);
		for (std::size_t b = 0; b < bytes && i + b < text.length(); ++b)
			charOfByte[i + b] = chars;
		i += bytes ? bytes : 1;
		++chars;
	}
	std::vector<float> escapements((std::size_t) chars, 0.0f);
	PangoLayout* layout = MakeLayout(text);
	ShapedTextCache::ForThread().CountShaped(text.length());
	PangoLayoutIter* iter = pango_layout_get_iter(layout);
	do {
		int index = pango_layout_iter_get_index(iter);
		if (index < 0 || (std::size_t) index >= text.length())
			continue;
		PangoRectangle extents;
		pango_layout_iter_get_char_extents(iter, &extents);
		float width = (float) (extents.width < 0 ? -extents.width : extents.width) / PANGO_SCALE;
		escapements[(std::size_t) charOfByte[(std::size_t) index]] = size > 0 ? width / (float) size : 0;
	} while (pango_layout_iter_next_char(iter));
	pango_layout_iter_free(iter);
	g_object_unref(layout);
	return escapements;
}

namespace {

// The glyphs of a layout of one line and one run, placed as Pango's cairo
// renderer would place them from the left end of the baseline; false when
// the layout needs more than that (several fonts, boxes for missing
// characters), which the renderer then draws itself.
bool TakeGlyphs(PangoLayout* layout, ShapedTextCache::Entry& entry)
{
	if (pango_layout_get_line_count(layout) != 1)
		return false;
	PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
	if (!line->runs || line->runs->next)
		return false;
	auto* run = static_cast<PangoGlyphItem*>(line->runs->data);
	if (!PANGO_IS_CAIRO_FONT(run->item->analysis.font))
		return false;
	cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
	if (!font || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
		return false;
	std::vector<ShapedTextCache::Glyph> glyphs;
	int position = 0;
	for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
		const PangoGlyphInfo& info = run->glyphs->glyphs[i];
		if (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG)
			return false;
		if (info.glyph != PANGO_GLYPH_EMPTY)
			glyphs.push_back(ShapedTextCache::Glyph{info.glyph,
			                                        (double) (position + info.geometry.x_offset) / PANGO_SCALE,
			                                        (double) info.geometry.y_offset / PANGO_SCALE});
		position += info.geometry.width;
	}
	entry.font = cairo_scaled_font_reference(font);
	entry.glyphs = std::move(glyphs);
	return true;
}

}  // namespace

void PangoFace::Draw(cairo_t* cr, string_slice text, double x, double y) const
{
	if (text.empty())
		return;
	// Only what reaches into the clip is drawn, so cairo never sees the
	// far coordinates of a text that stands mostly out of sight.
	double clipLeft, clipTop, clipRight, clipBottom;
	cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
	// Room for what a glyph draws beyond its advance or its line.
	double slack = (double) size + 2;
	if (y + (double) metrics.descent + slack < clipTop || y - (double) metrics.ascent - slack > clipBottom ||
	    x - slack > clipRight)
		return;
	if (text.length() <= longText) {
		if (x + (double) ShortWidth(text) + slack < clipLeft)
			return;
		DrawShort(cr, text, x, y);
		return;
	}
	std::vector<std::pair<std::size_t, double>> pieces = Pieces(text);
	for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
		double left = x + pieces[i].second;
		double right = x + pieces[i + 1].second;
		if (left - slack > clipRight)
			break;
		if (right + slack < clipLeft)
			continue;
		DrawShort(cr, string_slice(text.begin() + pieces[i].first, text.begin() + pieces[i + 1].first), left, y);
	}
}

void PangoFace::DrawShort(cairo_t* cr, string_slice text, double x, double y) const
{
	if (text.empty())
		return;
	ShapedTextCache& cache = ShapedTextCache::ForThread();
	ShapedTextCache::Entry& entry = cache.Find(serial, text);
	if (!entry.shaped) {
		PangoLayout* layout = pango_layout_new(threadContext.Drawing());
		pango_layout_set_font_description(layout, description);
		pango_layout_set_text(layout, text.begin(), (int) text.length());
		cache.CountShaped(text.length());
		if (TakeGlyphs(layout, entry))
			g_object_unref(layout);
		else {
			entry.layout = layout;
			entry.baseline = pango_layout_get_baseline(layout);
		}
		entry.shaped = true;
	}
	if (entry.layout) {
		cairo_move_to(cr, x, y - (double) entry.baseline / PANGO_SCALE);
		pango_cairo_show_layout(cr, entry.layout);
		return;
	}
	if (entry.glyphs.empty())
		return;
	// Placed on the pen as the renderer would; a short word's glyphs fit
	// on the stack.
	cairo_glyph_t onStack[64];
	std::vector<cairo_glyph_t> onHeap;
	cairo_glyph_t* placed = onStack;
	if (entry.glyphs.size() > std::size(onStack)) {
		onHeap.resize(entry.glyphs.size());
		placed = onHeap.data();
	}
	for (size_t i = 0; i < entry.glyphs.size(); ++i)
		placed[i] = cairo_glyph_t{entry.glyphs[i].index, x + entry.glyphs[i].x,
		                          entry.glyphs[i].y == 0 ? y : y + entry.glyphs[i].y};
	cairo_set_scaled_font(cr, entry.font);
	cairo_show_glyphs(cr, placed, (int) entry.glyphs.size());
}
