/*
 * Keeps text in one heap buffer and replaces it when a change does not fit. Assignments copy
 * through Assign and appends go through AppendBytes, except that a single character is written
 * straight into the buffer. The bytes carry no terminator between calls: c_str writes one just
 * past the counted length, growing a buffer that is exactly full. Lengths pass CheckedLength
 * before they are added to, so that the int sums cannot overflow.
 */
#include "qstring.h"

#include "OSException.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

int qstring::CheckedLength(long long length)
{
	// The largest length let through is 2147483566, so adding the slop of 80 or a terminator still
	// fits an int.
	if (length < 0 || length > (long long) INT_MAX - capacitySlop - 1)
		throw OSException("Text is too long.", EOVERFLOW);
	return (int) length;
}

qstring::qstring() : buffer(new char[initialCapacity]), len(0), cap(initialCapacity)
{
}

qstring::qstring(const char* str) : qstring(string_slice(str))
{
}

qstring::qstring(string_slice str)
{
	len = CheckedLength(str.length());
	cap = len + capacitySlop;
	buffer = new char[cap];
	if (len)
		memcpy(buffer, str.begin(), len);
}

qstring::qstring(const qstring& other) : qstring(string_slice(other))
{
}

qstring::qstring(int number)
{
	char text[16];
	len = snprintf(text, sizeof text, "%d", number);
	cap = len + capacitySlop;
	buffer = new char[cap];
	memcpy(buffer, text, len);
}

qstring::~qstring()
{
	delete[] buffer;
}

void qstring::Assign(const char* bytes, int length, int needed)
{
	// Here needed only decides whether the buffer is replaced; length bytes are copied either way.
	// The new buffer is allocated before the old one is freed, so a failed allocation leaves the
	// text as it was.
	if (cap < needed) {
		char* fresh = new char[length + capacitySlop];
		// The source may lie inside the old buffer; copy before freeing.
		if (length)
			memcpy(fresh, bytes, length);
		delete[] buffer;
		buffer = fresh;
		cap = length + capacitySlop;
	}
	else if (length)
		memmove(buffer, bytes, length);
	len = length;
}

qstring& qstring::operator=(const char* str)
{
	string_slice s(str);
	int n = CheckedLength(s.length());
	Assign(s.begin(), n, n + 1);
	return *this;
}

qstring& qstring::operator=(string_slice str)
{
	int n = CheckedLength(str.length());
	Assign(str.begin(), n, n);
	return *this;
}

qstring& qstring::operator=(const qstring& other)
{
	if (this != &other)
		Assign(other.buffer, other.len, other.len);
	return *this;
}

void qstring::Grow(int newCapacity)
{
	char* fresh = new char[newCapacity];
	if (len)
		memcpy(fresh, buffer, len);
	delete[] buffer;
	buffer = fresh;
	cap = newCapacity;
}

void qstring::AppendBytes(const char* bytes, int length, int needed)
{
	if (cap < needed) {
		// Appending part of ourselves: keep the source alive across the grow.
		if (bytes >= buffer && bytes < buffer + cap) {
			// With 80 of 80 bytes used, appending 10 of them from offset 5 grows the buffer to
			// 170, and the source is found again at offset 5 of the new one.
			long offset = bytes - buffer;
			Grow(CheckedLength((long long) len + length) + capacitySlop);
			bytes = buffer + offset;
		}
		else
			Grow(CheckedLength((long long) len + length) + capacitySlop);
	}
	if (length)
		memmove(buffer + len, bytes, length);
	len += length;
}

qstring& qstring::append(const char* bytes, int length)
{
	if (length < 0)
		length = 0;
	CheckedLength((long long) len + length);
	AppendBytes(bytes, length, len + length + 1);
	return *this;
}

qstring& qstring::operator+=(char c)
{
	if (len == cap)
		Grow(CheckedLength((long long) len + 1) - 1 + capacitySlop);
	buffer[len++] = c;
	return *this;
}

qstring& qstring::operator+=(const char* str)
{
	string_slice s(str);
	return append(s.begin(), CheckedLength(s.length()));
}

qstring& qstring::operator+=(string_slice str)
{
	int n = CheckedLength(str.length());
	CheckedLength((long long) len + n);
	AppendBytes(str.begin(), n, len + n);
	return *this;
}

qstring& qstring::operator+=(const qstring& other)
{
	return append(other.buffer, other.len);
}

qstring& qstring::operator+=(int number)
{
	char text[16];
	snprintf(text, sizeof text, "%d", number);
	return *this += text;
}

const char* qstring::c_str()
{
	// Every length held passed CheckedLength, so adding the slop fits.
	if (len == cap)
		Grow(len + capacitySlop);
	buffer[len] = 0;
	return buffer;
}

char* qstring::detach_c_str()
{
	// Terminate first, since the caller gets the bare buffer. The caller then owns it and must
	// free it with delete[].
	c_str();
	char* result = buffer;
	buffer = new char[initialCapacity];
	len = 0;
	cap = initialCapacity;
	return result;
}

void qstring::reserve(int capacity, bool keepContents)
{
	// A capacity that cannot hold the present text and a terminator is ignored, even when
	// keepContents is false; the text then stays.
	if (capacity < len + 1)
		return;
	char* fresh = new char[capacity];
	if (keepContents) {
		if (len)
			memcpy(fresh, buffer, len);
	}
	else
		len = 0;
	delete[] buffer;
	buffer = fresh;
	cap = capacity;
}

void qstring::makeRoom(long long more)
{
	long long needed = (long long) len + more + 1;
	if (needed <= cap)
		return;
	CheckedLength(needed);
	// With 70 of 80 bytes used and 20 more wanted, needed is 91 and the target 160. Capping at
	// largest never goes below needed, which has just passed the same limit.
	long long target = needed > 2LL * cap ? needed : 2LL * cap;
	long long largest = (long long) INT_MAX - capacitySlop - 1;
	reserve((int) (target < largest ? target : largest), true);
}
