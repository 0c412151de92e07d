#pragma once

#include <cstdint>

// A colour as four bytes; alpha 255 is opaque.
struct rgb_color {
	uint8_t red;
	uint8_t green;
	uint8_t blue;
	uint8_t alpha;

	bool operator==(const rgb_color& other) const
	{
		return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
	}
	bool operator!=(const rgb_color& other) const { return !(*this == other); }
};
