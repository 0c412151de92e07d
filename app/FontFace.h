#pragma once

#include "foundation/string_slice.h"

#include <string>
#include <vector>

// A resolved, sized font as the platform provides it. Implementations are
// safe to use from any thread.
class FontFace {
public:
	struct Metrics {
		float ascent;
		float descent;
		float leading;
	};

	virtual ~FontFace() = default;
	virtual Metrics GetMetrics() const = 0;
	// Width of the text in pixels, unrounded.
	virtual float Width(string_slice text) const = 0;
	// Escapement of each character of the text, in ems.
	virtual std::vector<float> Escapements(string_slice text) const = 0;
	// The family the platform actually chose, and its face.
	virtual std::string FamilyName() const = 0;
	virtual bool IsBold() const = 0;
	virtual bool IsItalic() const = 0;
	virtual float PointSize() const = 0;
};
