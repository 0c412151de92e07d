#pragma once

#include "CairoFace.h"

// The test family: every character advances half an em, ascent, descent
// and leading are fixed fractions of the size (10.4, 2.3 and 0.2 at 16
// px), and each character other than a blank is drawn as a solid box one
// advance minus one pixel wide and Ascent() tall, standing on the baseline.
// Layout and pixel tests compute their expectations from these rules.
class FixedTestFace : public CairoFace {
public:
	static constexpr const char* familyName = "Tarnwick Test Fixed";
	static constexpr double advance = 0.5;
	static constexpr double ascentRatio = 0.65;
	static constexpr double descentRatio = 0.14375;
	static constexpr double leadingRatio = 0.0125;

	FixedTestFace(int size, int style) : size(size), style(style) {}

	Metrics GetMetrics() const override;
	float Width(string_slice text) const override;
	std::vector<float> Escapements(string_slice text) const override;
	std::string FamilyName() const override { return familyName; }
	bool IsBold() const override { return style & 1; }
	bool IsItalic() const override { return style & 2; }
	float PointSize() const override { return (float) size; }
	void Draw(cairo_t* cr, string_slice text, double x, double y) const override;

private:
	int size;
	int style;
};
