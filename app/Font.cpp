/*
 * Turns a family name, size and style into a platform face and rounds its float measurements up to
 * whole pixels. The constructor does this once and in order: the name is cut to fit its buffer,
 * the face is resolved from it, and the metrics are read from that face, which later measuring
 * uses too.
 */
#include "Font.h"

#include "Platform.h"
#include "foundation/UTF8Utils.h"

#include <cmath>

[[maybe_unused]] static constexpr bool useAssertions = true;

Font::Font(string_slice familyName, int size, int style) : size(size), style(style)
{
	unsigned int length = familyName.length();
	if (length > sizeof(family) - 1)
		length = sizeof(family) - 1;
	// Never cut a name inside a character.
	while (length > 0 && length < familyName.length() && !UTF8Utils::IsFirstByte(familyName[(int) length]))
		--length;
	if (length > 0)
		familyName.copy(family, length, 0);
	family[length] = 0;
	face = Platform::Current().ResolveFont(family, size, style);
	IntegerMetrics(face->GetMetrics(), ascent, descent, lineHeight);
	// Needs the face, so it comes after ResolveFont.
	spaceWidth = WidthOf(" ");
}

void Font::IntegerMetrics(const FontFace::Metrics& metrics, int& ascent, int& descent, int& lineHeight)
{
	ascent = (int) std::ceil(metrics.ascent);
	descent = (int) std::ceil(metrics.descent);
	lineHeight = (int) std::ceil(metrics.ascent + metrics.descent + metrics.leading);
}

int Font::WidthOf(string_slice text) const
{
	return (int) std::ceil(face->Width(text));
}

unsigned int Font::CharIndexAtX(int x, string_slice text) const
{
	std::vector<float> escapements = face->Escapements(text);
	unsigned int chars = UTF8Utils::CharsInString(text);
	float remaining = (float) x;
	unsigned int offset = 0;
	for (unsigned int i = 0; i < chars && offset < text.length(); ++i) {
		float width = (i < escapements.size() ? escapements[i] : 0) * (float) size;
		float half = width / 2;
		// Half a width comes off before the test, so the nearer edge wins: with one-byte
		// characters 5 pixels wide, x 7 gives offset 1 and x 8 gives 2.
		remaining -= half;
		if (remaining <= 0)
			return offset;
		remaining -= half;
		offset += UTF8Utils::BytesForChar((unsigned char) text[(int) offset]);
	}
	return text.length();
}
