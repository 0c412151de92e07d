/*
 * Splits off the last two characters as the unit, reads the number before them digit by digit and
 * multiplies it by the pixels in one unit, at 72 to the inch. Units not listed here, px among
 * them, count as one pixel.
 */
#include "PixelLength.h"

#include "app/Font.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

int PixelLength::Parse(string_slice value, const std::function<Font*()>& relativeFont)
{
	unsigned int length = value.length();
	string_slice unit = length >= 2 ? value.substr(length - 2, 2) : string_slice();
	string_slice number = length >= 2 ? value.substr(0, length - 2) : value;
	double perUnit = 1;
	if (unit == "in")
		perUnit = 72;
	else if (unit == "cm")
		perUnit = 72 / 2.54;
	else if (unit == "mm")
		perUnit = 72 / 25.4;
	else if (unit == "pc")
		perUnit = 12;
	else if (unit == "em" || unit == "sp") {
		Font* font = relativeFont();
		if (unit == "em")
			perUnit = font ? font->Size() : rootFontSize;
		else
			perUnit = font ? font->SpaceWidth() : rootFontSize / 4;
	}

	bool negative = false;
	bool inFraction = false;
	double result = 0;
	double scale = 0.1;
	for (char c : number) {
		if (c == '-' && !inFraction)
			negative = true;
		else if (c == '.')
			inFraction = true;
		else if (c >= '0' && c <= '9') {
			if (inFraction) {
				result += (c - '0') * scale;
				scale /= 10;
			}
			else
				result = result * 10 + (c - '0');
		}
	}
	result *= perUnit;
	// The cast drops the fraction towards zero: "1.5em" in a font of size 15 gives 22.5 and so 22,
	// and "-1.5em" gives -22.
	return (int) (negative ? -result : result);
}
