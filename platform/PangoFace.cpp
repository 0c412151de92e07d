#include "PangoFace.h"

#include "foundation/UTF8Utils.h"

#include <pango/pangocairo.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Pango's font maps belong to one thread each: every thread measures
// through a context of its own, released when the thread ends.
struct ThreadContext {
	PangoContext* context = nullptr;
	~ThreadContext()
	{
		if (context)
			g_object_unref(context);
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
};

thread_local ThreadContext threadContext;

}  // namespace

PangoFace::PangoFace(const char* family, int size, int style)
	: description(pango_font_description_new()), size(size)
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
	PangoLayout* layout = MakeLayout(text);
	PangoRectangle logical;
	pango_layout_get_extents(layout, nullptr, &logical);
	g_object_unref(layout);
	return (float) logical.width / PANGO_SCALE;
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

void PangoFace::Draw(cairo_t* cr, string_slice text, double x, double y) const
{
	PangoLayout* layout = pango_cairo_create_layout(cr);
	cairo_font_options_t* options = cairo_font_options_create();
	cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
	pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
	cairo_font_options_destroy(options);
	pango_layout_context_changed(layout);
	pango_layout_set_font_description(layout, description);
	pango_layout_set_text(layout, text.begin(), (int) text.length());
	double baseline = (double) pango_layout_get_baseline(layout) / PANGO_SCALE;
	cairo_move_to(cr, x, y - baseline);
	pango_cairo_show_layout(cr, layout);
	g_object_unref(layout);
}
