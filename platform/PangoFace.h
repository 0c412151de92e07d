#pragma once

#include "CairoFace.h"

#include <cstdint>
#include <pango/pango.h>

// A font resolved by Pango and fontconfig; 1 point is 1 pixel. Metrics are
// unhinted so that widths keep their fractions.
class PangoFace : public CairoFace {
public:
	PangoFace(const char* family, int size, int style);
	~PangoFace() override;
	PangoFace(const PangoFace&) = delete;
	PangoFace& operator=(const PangoFace&) = delete;

	Metrics GetMetrics() const override { return metrics; }
	float Width(string_slice text) const override;
	std::vector<float> Escapements(string_slice text) const override;
	std::string FamilyName() const override { return resolvedFamily; }
	bool IsBold() const override { return bold; }
	bool IsItalic() const override { return italic; }
	float PointSize() const override { return (float) size; }
	void Draw(cairo_t* cr, string_slice text, double x, double y) const override;

private:
	PangoLayout* MakeLayout(string_slice text) const;

	PangoFontDescription* description;
	// Names this face in the per-thread cache of shaped texts; never
	// reused, unlike the face's address.
	uint64_t serial;
	int size;
	Metrics metrics;
	std::string resolvedFamily;
	bool bold;
	bool italic;
};
