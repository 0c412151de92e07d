/*
 * Measures and draws text by arithmetic on its character count alone, so results don't depend on
 * installed fonts.
 */
#include "FixedTestFace.h"

#include "foundation/UTF8Utils.h"

#include <cmath>

[[maybe_unused]] static constexpr bool useAssertions = true;

FontFace::Metrics FixedTestFace::GetMetrics() const
{
	return Metrics{(float) (ascentRatio * size), (float) (descentRatio * size), (float) (leadingRatio * size)};
}

float FixedTestFace::Width(string_slice text) const
{
	return (float) (UTF8Utils::CharsInString(text) * advance * size);
}

std::vector<float> FixedTestFace::Escapements(string_slice text) const
{
	// These are fractions of the size, not pixels: at size 16, "ab" gives 0.5 and 0.5, while Width
	// gives 16.
	return std::vector<float>(UTF8Utils::CharsInString(text), (float) advance);
}

void FixedTestFace::Draw(cairo_t* cr, string_slice text, double x, double y) const
{
	double cell = advance * size;
	// Rounded up to whole pixels: at size 16 the ascent of 10.4 gives boxes 11 high.
	double height = std::ceil(GetMetrics().ascent);
	const char* p = text.begin();
	for (int i = 0; p < text.end(); ++i) {
		if (*p != ' ')
			cairo_rectangle(cr, x + i * cell, y - height, cell - 1, height);
		p += UTF8Utils::BytesForChar((unsigned char) *p);
	}
	cairo_fill(cr);
}
