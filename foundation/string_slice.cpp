/*
 * Compares, cuts, searches and converts runs of bytes that belong to someone else. Cutting methods
 * move or copy only the two pointers, so their results live no longer than the original bytes.
 * Positions and lengths past the end are clamped or ignored rather than reported. Number
 * conversion is the one part that copies bytes, because the C functions behind it need a
 * terminator.
 */
#include "string_slice.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

[[maybe_unused]] static constexpr bool useAssertions = true;

string_slice::string_slice(const char* str) : b(str), e(str ? str + strlen(str) : str)
{
}

string_slice& string_slice::operator=(const char* str)
{
	b = str;
	e = str ? str + strlen(str) : str;
	return *this;
}

bool string_slice::operator==(const char* str) const
{
	// The string must not be null here, unlike in the constructor. Its end is tested before each
	// byte, so it is never read past its terminator, even if the slice holds a zero byte.
	const char* p = b;
	for (; p < e; ++p, ++str) {
		if (*str == 0 || *str != *p)
			return false;
	}
	return *str == 0;
}

bool string_slice::operator==(string_slice other) const
{
	unsigned int len = length();
	return len == other.length() && (len == 0 || memcmp(b, other.b, len) == 0);
}

bool string_slice::operator<(string_slice other) const
{
	const char* p = b;
	const char* q = other.b;
	for (; p < e && q < other.e; ++p, ++q) {
		// Bytes from 0x80 up are negative, so 0xC3 (-61) sorts before "a" (97).
		signed char x = (signed char) *p, y = (signed char) *q;
		if (x != y)
			return x < y;
	}
	return p >= e && q < other.e;
}

string_slice string_slice::substr(unsigned int pos, unsigned int len) const
{
	unsigned int total = length();
	if (pos > total)
		pos = total;
	// Comparing with what is left avoids the sum pos + len, which would wrap for the "to the end"
	// length. Five bytes cut at 3 with length 10 give 2.
	if (len > total - pos)
		len = total - pos;
	return string_slice(b + pos, len);
}

void string_slice::eraseFirst(unsigned int n)
{
	b = n >= length() ? e : b + n;
}

void string_slice::resize(unsigned int n)
{
	if (n <= length())
		e = b + n;
}

void string_slice::copy(char* dst, unsigned int n, unsigned int pos) const
{
	// Fewer than n bytes are written when the slice ends sooner, and no terminator is added.
	string_slice part = substr(pos, n);
	if (!part.empty())
		memcpy(dst, part.b, part.length());
}

// atoi/atof want a terminated string. Convert from a terminated copy of
// the bytes that could belong to a number: on the stack when they are few,
// else on the heap, so that long runs of zeros still convert correctly.
template <typename Convert>
static auto ConvertNumber(const char* b, const char* e, bool (*mayBelong)(char), Convert convert)
{
	while (b < e && isspace((unsigned char) *b))
		++b;
	const char* stop = b;
	while (stop < e && mayBelong(*stop))
		++stop;
	std::size_t n = (std::size_t)(stop - b);
	char buffer[64];
	// At most 63 bytes go on the stack, leaving one for the terminator.
	if (n < sizeof buffer) {
		if (n)
			memcpy(buffer, b, n);
		buffer[n] = 0;
		return convert(buffer);
	}
	// The temporary string lives until convert has returned, so its pointer stays valid for the
	// call.
	return convert(std::string(b, n).c_str());
}

static bool MayBelongToInt(char c)
{
	return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

// Digits, signs, the point, exponents, hexadecimal digits, "inf" and "nan".
static bool MayBelongToDouble(char c)
{
	// Letting all letters through is harmless: "12px" is copied whole and atof stops at the "p",
	// giving 12.
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' ||
	       c == '.';
}

int string_slice::asInt() const
{
	return ConvertNumber(b, e, MayBelongToInt, [](const char* text) {
		// atoi has no defined result past the range of int; clamp instead.
		long long value = strtoll(text, nullptr, 10);
		// strtoll itself stops at the limits of long long, so even a run of thirty digits arrives
		// here as a large value and is clamped.
		if (value > INT_MAX)
			return INT_MAX;
		if (value < INT_MIN)
			return INT_MIN;
		return (int) value;
	});
}

double string_slice::asDouble() const
{
	return ConvertNumber(b, e, MayBelongToDouble, [](const char* text) { return atof(text); });
}

bool string_slice::startsWith(string_slice other) const
{
	unsigned int len = other.length();
	return len <= length() && (len == 0 || memcmp(b, other.b, len) == 0);
}

bool string_slice::endsWith(string_slice other) const
{
	unsigned int len = other.length();
	return len <= length() && (len == 0 || memcmp(e - len, other.b, len) == 0);
}

static char LowerASCII(char c)
{
	return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c;
}

bool string_slice::containsCI(string_slice other) const
{
	unsigned int len = other.length();
	if (len > length())
		return false;
	// An empty search text matches at the first position, even in an empty slice.
	for (const char* start = b; start + len <= e; ++start) {
		unsigned int i = 0;
		while (i < len && LowerASCII(start[i]) == LowerASCII(other.b[i]))
			++i;
		if (i == len)
			return true;
	}
	return false;
}

static bool IsTrimmed(char c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

string_slice string_slice::trim() const
{
	const char* start = b;
	const char* stop = e;
	while (start < stop && IsTrimmed(*start))
		++start;
	while (stop > start && IsTrimmed(stop[-1]))
		--stop;
	return string_slice(start, stop);
}

string_slice string_slice::separate(string_slice separator, string_slice* rest) const
{
	unsigned int sepLen = separator.length();
	// Compared by length: an empty slice may hold null pointers, and null + n
	// is undefined.
	for (const char* p = b; sepLen <= static_cast<size_t>(e - p); ++p) {
		if (sepLen == 0 || memcmp(p, separator.b, sepLen) == 0) {
			// Splitting "a=b=c" at "=" returns "a" and leaves "b=c" in rest. Rest must not point
			// to this same slice, because it is written before the result is made from b.
			if (rest)
				*rest = string_slice(p + sepLen, e);
			return string_slice(b, p);
		}
	}
	if (rest)
		*rest = string_slice();
	return *this;
}
