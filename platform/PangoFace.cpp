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
	if (text.empty())
		return 0;
	ShapedTextCache::Entry& entry = ShapedTextCache::ForThread().Find(serial, text);
	if (!entry.measured) {
		PangoLayout* layout = MakeLayout(text);
		PangoRectangle logical;
		pango_layout_get_extents(layout, nullptr, &logical);
		g_object_unref(layout);
		entry.width = (float) logical.width / PANGO_SCALE;
		entry.measured = true;
	}
	return entry.width;
}

std::vector<float> PangoFace::Escapements(string_slice text) const
{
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
			glyphs.push_back(ShapedTextCache::Glyph{info.glyph, (double) (position + info.geometry.x_offset) / PANGO_SCALE,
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
	ShapedTextCache::Entry& entry = ShapedTextCache::ForThread().Find(serial, text);
	if (!entry.shaped) {
		PangoLayout* layout = pango_layout_new(threadContext.Drawing());
		pango_layout_set_font_description(layout, description);
		pango_layout_set_text(layout, text.begin(), (int) text.length());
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
