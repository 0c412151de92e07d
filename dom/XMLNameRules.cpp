/*
 * Decides whether a text can name an element and, if not, which rule it breaks. ElementNameProblem
 * decodes the UTF-8 into code points once, then checks them in a fixed order and returns a literal
 * sentence at the first failure. Later checks rely on earlier ones having passed, so the order
 * matters.
 */
#include "XMLNameRules.h"

#include <cstddef>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Larger than any value the decoder can build, and outside the ranges IsNameChar accepts.
constexpr unsigned long invalidChar = 0xFFFFFFFF;

// The code points of UTF-8 text; a broken sequence gives invalidChar.
std::vector<unsigned long> CodePoints(string_slice text)
{
	std::vector<unsigned long> points;
	const unsigned char* p = reinterpret_cast<const unsigned char*>(text.begin());
	const unsigned char* end = reinterpret_cast<const unsigned char*>(text.end());
	while (p < end) {
		// The lead byte gives the number of continuation bytes and the top bits: for C3 A9, c
		// starts as 3 with one byte to come, and (3 << 6) | 0x29 makes 0xE9.
		unsigned char lead = *p++;
		int more = 0;
		unsigned long c = lead;
		if (lead >= 0xF0 && lead < 0xF8) {
			more = 3;
			c = lead & 0x07;
		}
		else if (lead >= 0xE0) {
			more = lead < 0xF0 ? 2 : -1;
			c = lead & 0x0F;
		}
		else if (lead >= 0xC0) {
			more = 1;
			c = lead & 0x1F;
		}
		else if (lead >= 0x80)
			more = -1;
		if (more < 0) {
			points.push_back(invalidChar);
			continue;
		}
		for (; more > 0; --more) {
			// The byte that breaks the sequence is not consumed, so it is decoded next as a lead
			// byte.
			if (p >= end || (*p & 0xC0) != 0x80) {
				c = invalidChar;
				break;
			}
			c = (c << 6) | (*p++ & 0x3F);
		}
		points.push_back(c);
	}
	return points;
}

bool IsBlank(unsigned long c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) ||
	       c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

bool XMLNameRules::IsNameStartChar(unsigned long c)
{
	return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
	       (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
	       (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
	       (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
	       (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool XMLNameRules::IsNameChar(unsigned long c)
{
	return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
	       (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

const char* XMLNameRules::ElementNameProblem(string_slice name)
{
	std::vector<unsigned long> points = CodePoints(name);
	if (points.empty())
		return "a name can\u2019t be empty.";
	// Blanks would fail IsNameChar too; testing them first gives them their own message.
	for (unsigned long c : points) {
		if (IsBlank(c))
			return "a name can\u2019t hold blanks.";
	}
	for (unsigned long c : points) {
		if (c == invalidChar || !IsNameChar(c))
			return "a name may hold only letters, digits, \u201C-\u201D, \u201C_\u201D, \u201C.\u201D and one "
				   "\u201C:\u201D after a prefix.";
	}
	std::size_t colons = 0;
	std::size_t colonAt = 0;
	for (std::size_t i = 0; i < points.size(); ++i) {
		if (points[i] == ':') {
			++colons;
			colonAt = i;
		}
	}
	if (colons > 1 || (colons == 1 && (colonAt == 0 || colonAt + 1 == points.size())))
		return "a colon may stand only once, between a prefix and the name after it.";
	// A lone colon is known by now to have a point after it, so colonAt + 1 is in range; "a:1"
	// fails here.
	if (!IsNameStartChar(points[0]) || (colons == 1 && !IsNameStartChar(points[colonAt + 1])))
		return "a name must start with a letter or \u201C_\u201D, not with a digit, \u201C-\u201D or \u201C.\u201D.";
	return nullptr;
}
