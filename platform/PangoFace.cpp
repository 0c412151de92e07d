#include "PangoFace.h"

#include "foundation/UTF8Utils.h"

#include <atomic>
#include <pango/pangocairo.h>
#include <string>
#include <unordered_map>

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

// Shaping a text is most of what drawing it costs, and a frame draws the
// same words as the one before: each thread keeps the layouts it drew, on
// one context that follows the cairo context it draws into.
class DrawnLayouts {
public:
	~DrawnLayouts()
	{
		Clear();
		if (context)
			g_object_unref(context);
		cairo_font_options_destroy(surfaceOptions);
		cairo_font_options_destroy(usedOptions);
	}

	PangoLayout* For(cairo_t* cr, uint64_t face, const PangoFontDescription* description, string_slice text)
	{
		if (!context) {
			context = pango_font_map_create_context(pango_cairo_font_map_get_default());
			cairo_font_options_t* options = cairo_font_options_create();
			cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
			pango_cairo_context_set_font_options(context, options);
			cairo_font_options_destroy(options);
		}
		// The context follows the target's font options and transformation;
		// updating it marks every layout changed, so only when they differ.
		cairo_matrix_t matrix;
		cairo_get_matrix(cr, &matrix);
		cairo_surface_get_font_options(cairo_get_target(cr), surfaceOptions);
		if (!updated || !cairo_font_options_equal(surfaceOptions, usedOptions) || matrix.xx != usedMatrix.xx ||
		    matrix.yx != usedMatrix.yx || matrix.xy != usedMatrix.xy || matrix.yy != usedMatrix.yy ||
		    matrix.x0 != usedMatrix.x0 || matrix.y0 != usedMatrix.y0) {
			pango_cairo_update_context(cr, context);
			cairo_font_options_destroy(usedOptions);
			usedOptions = cairo_font_options_copy(surfaceOptions);
			usedMatrix = matrix;
			updated = true;
		}
		key.assign(reinterpret_cast<const char*>(&face), sizeof face);
		key.append(text.begin(), text.length());
		auto found = layouts.find(key);
		if (found != layouts.end())
			return found->second;
		if (layouts.size() >= capacity)
			Clear();
		PangoLayout* layout = pango_layout_new(context);
		pango_layout_set_font_description(layout, description);
		pango_layout_set_text(layout, text.begin(), (int) text.length());
		layouts.emplace(key, layout);
		return layout;
	}

private:
	static constexpr size_t capacity = 8192;

	void Clear()
	{
		for (auto& entry : layouts)
			g_object_unref(entry.second);
		layouts.clear();
	}

	PangoContext* context = nullptr;
	cairo_font_options_t* surfaceOptions = cairo_font_options_create();
	cairo_font_options_t* usedOptions = cairo_font_options_create();
	cairo_matrix_t usedMatrix{};
	bool updated = false;
	std::unordered_map<std::string, PangoLayout*> layouts;
	std::string key;
};

thread_local DrawnLayouts drawnLayouts;

// Every frame measures each string it draws to move the pen past it; the
// widths of the strings a thread measured are kept for the next frame.
class MeasuredWidths {
public:
	float* Find(uint64_t face, string_slice text)
	{
		key.assign(reinterpret_cast<const char*>(&face), sizeof face);
		key.append(text.begin(), text.length());
		auto found = widths.find(key);
		return found == widths.end() ? nullptr : &found->second;
	}
	// Keeps the width of the string last looked up.
	void Keep(float width)
	{
		if (widths.size() >= capacity)
			widths.clear();
		widths.emplace(key, width);
	}

private:
	static constexpr size_t capacity = 32768;
	std::unordered_map<std::string, float> widths;
	std::string key;
};

thread_local MeasuredWidths measuredWidths;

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
	if (float* known = measuredWidths.Find(serial, text))
		return *known;
	PangoLayout* layout = MakeLayout(text);
	PangoRectangle logical;
	pango_layout_get_extents(layout, nullptr, &logical);
	g_object_unref(layout);
	float width = (float) logical.width / PANGO_SCALE;
	measuredWidths.Keep(width);
	return width;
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
	PangoLayout* layout = drawnLayouts.For(cr, serial, description, text);
	double baseline = (double) pango_layout_get_baseline(layout) / PANGO_SCALE;
	cairo_move_to(cr, x, y - baseline);
	pango_cairo_show_layout(cr, layout);
}
