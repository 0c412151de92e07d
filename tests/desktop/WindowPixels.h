#pragma once

// A window's pixels as the desktop tests read them back with xwd.

#include "tests/support/ReadText.h"

#include <cstdint>
#include <string>
#include <vector>

// The window's pixels as xwd writes them (a ZPixmap of 24 or 32 bits a
// pixel), each as 0xRRGGBB.
struct WindowPixels {
	int width = 0;
	int height = 0;
	std::vector<uint32_t> rgb;

	uint32_t At(int x, int y) const { return rgb[(size_t) y * (size_t) width + (size_t) x]; }

	// Empty when read; otherwise what kept it from being read.
	std::string Read(const std::string& path)
	{
		std::string file = ReadWhole(path);
		auto header = [&](int field) -> uint32_t {
			size_t at = (size_t) field * 4;
			if (file.size() < at + 4)
				return 0;
			auto byte = [&](size_t i) { return (uint32_t) (unsigned char) file[at + i]; };
			return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
		};
		if (file.size() < 100)
			return "no xwd image (" + std::to_string(file.size()) + " bytes)";
		uint32_t headerSize = header(0), format = header(2), byteOrder = header(7), bitsPerPixel = header(11);
		uint32_t bytesPerLine = header(12), masks[3] = {header(14), header(15), header(16)}, colours = header(19);
		width = (int) header(4);
		height = (int) header(5);
		if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24))
			return "an xwd image of format " + std::to_string(format) + " at " + std::to_string(bitsPerPixel) + " bits";
		size_t data = headerSize + (size_t) colours * 12;
		if (file.size() < data + (size_t) bytesPerLine * (size_t) height)
			return "a truncated xwd image";
		int shifts[3];
		for (int i = 0; i < 3; i++) {
			if (masks[i] == 0)
				return "an xwd image without colour masks";
			shifts[i] = __builtin_ctz(masks[i]);
		}
		size_t bytesPerPixel = bitsPerPixel / 8;
		rgb.assign((size_t) width * (size_t) height, 0);
		for (int y = 0; y < height; y++) {
			for (int x = 0; x < width; x++) {
				const char* p = file.data() + data + (size_t) y * bytesPerLine + (size_t) x * bytesPerPixel;
				uint32_t pixel = 0;
				for (size_t i = 0; i < bytesPerPixel; i++) {
					uint32_t byte = (unsigned char) p[i];
					pixel |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (bytesPerPixel - 1 - i));
				}
				uint32_t value = 0;
				for (int c = 0; c < 3; c++)
					value = value << 8 | ((pixel & masks[c]) >> shifts[c]);
				rgb[(size_t) y * (size_t) width + (size_t) x] = value;
			}
		}
		return std::string();
	}
};

inline int Red(uint32_t rgb)
{
	return (int) (rgb >> 16 & 0xff);
}
inline int Green(uint32_t rgb)
{
	return (int) (rgb >> 8 & 0xff);
}
inline int Blue(uint32_t rgb)
{
	return (int) (rgb & 0xff);
}

// The selection colour, translucent, over the page's white.
inline bool IsSelectionBlue(uint32_t rgb)
{
	return Blue(rgb) >= 220 && Red(rgb) <= 190 && Green(rgb) >= 170 && Green(rgb) <= 240;
}

// The drop arrow's solid blue, deeper than the translucent selection's:
// its line's middle, not the edges blended into the page.
inline bool IsArrowBlue(uint32_t rgb)
{
	return Red(rgb) < 64 && Green(rgb) >= 150 && Green(rgb) <= 215 && Blue(rgb) >= 220;
}

// Dark text, black or greyed, on a light fill.
inline bool IsText(uint32_t rgb)
{
	return Red(rgb) < 200 && Green(rgb) < 200 && Blue(rgb) < 200;
}

// How many pixels of the box (edges included, cut to the image) are of
// the kind.
inline int Count(const WindowPixels& pixels, int left, int top, int right, int bottom, bool (*kind)(uint32_t))
{
	int count = 0;
	for (int y = top < 0 ? 0 : top; y <= bottom && y < pixels.height; y++) {
		for (int x = left < 0 ? 0 : left; x <= right && x < pixels.width; x++)
			count += kind(pixels.At(x, y)) ? 1 : 0;
	}
	return count;
}

// How many pixels of the box are selection blue.
inline int CountBlue(const WindowPixels& pixels, int left, int top, int right, int bottom)
{
	return Count(pixels, left, top, right, bottom, IsSelectionBlue);
}
