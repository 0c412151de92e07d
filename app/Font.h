#pragma once

#include "FontFace.h"
#include "foundation/string_slice.h"

#include <memory>

// A sized, styled font with integer metrics, fixed when it is made.
class Font {
public:
	static constexpr int Normal = 0;
	static constexpr int Bold = 1;
	static constexpr int Italic = 2;

	Font(string_slice family, int size, int style);

	int Size() const { return size; }
	int Style() const { return style; }
	// The requested family name (at most 63 bytes).
	const char* Family() const { return family; }
	int WidthOf(string_slice text) const;
	int Ascent() const { return ascent; }
	int Descent() const { return descent; }
	int LineHeight() const { return lineHeight; }
	int SpaceWidth() const { return spaceWidth; }
	unsigned int CharIndexAtX(int x, string_slice text) const;
	const FontFace* NativeFont() const { return face.get(); }
	const std::shared_ptr<const FontFace>& NativeFace() const { return face; }

	// The integer metrics from the platform's float ones: each a ceiling,
	// the line height taken on the float sum.
	static void IntegerMetrics(const FontFace::Metrics& metrics, int& ascent, int& descent, int& lineHeight);

private:
	char family[64];
	int size;
	int style;
	std::shared_ptr<const FontFace> face;
	int ascent;
	int descent;
	int lineHeight;
	int spaceWidth;
};
