#include "string_slice.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

string_slice::string_slice(const char* str)
	: b(str), e(str ? str + strlen(str) : str)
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
	string_slice part = substr(pos, n);
	if (!part.empty())
		memcpy(dst, part.b, part.length());
}

// atoi/atof want a terminated string; a number never needs more than a
// short prefix of the slice, so convert from a bounded, terminated copy.
static void NumberPrefix(const char* b, const char* e, char* buffer, unsigned int size)
{
	while (b < e && isspace((unsigned char) *b))
		++b;
	unsigned int n = 0;
	while (b < e && n + 1 < size && *b != 0)
		buffer[n++] = *b++;
	buffer[n] = 0;
}

int string_slice::asInt() const
{
	char buffer[64];
	NumberPrefix(b, e, buffer, sizeof buffer);
	// atoi has no defined result past the range of int; clamp instead.
	long value = strtol(buffer, nullptr, 10);
	if (value > INT_MAX)
		return INT_MAX;
	if (value < INT_MIN)
		return INT_MIN;
	return (int) value;
}

double string_slice::asDouble() const
{
	char buffer[400];
	NumberPrefix(b, e, buffer, sizeof buffer);
	return atof(buffer);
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
	for (const char* p = b; p + sepLen <= e; ++p) {
		if (sepLen == 0 || memcmp(p, separator.b, sepLen) == 0) {
			if (rest)
				*rest = string_slice(p + sepLen, e);
			return string_slice(b, p);
		}
	}
	if (rest)
		*rest = string_slice();
	return *this;
}
