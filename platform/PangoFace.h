#pragma once

#include "CairoFace.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>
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

	// Texts longer than this are shaped in pieces of a few hundred bytes
	// (Pango's units overflow past about two million pixels, and a piece
	// out of sight need not be shaped at all).
	static constexpr std::size_t longText = 2048;
	// Where the pieces of a long text start, in bytes (the first at 0). A
	// cut depends only on the bytes just before it, so an edit in a long
	// word leaves the pieces away from it as they were.
	static std::vector<std::size_t> PieceStarts(string_slice text);

private:
	PangoLayout* MakeLayout(string_slice text) const;
	float ShortWidth(string_slice text) const;
	void DrawShort(cairo_t* cr, string_slice text, double x, double y) const;
	std::vector<float> PieceEscapements(string_slice text) const;
	// Each piece's start and its left end's distance from the text's left
	// end, with the end of the text and its width last.
	std::vector<std::pair<std::size_t, double>> Pieces(string_slice text) const;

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
