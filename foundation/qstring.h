#pragma once

#include "string_slice.h"

// A growable, owned byte buffer for text built piece by piece. Growth is by a
// fixed slop above the need, never by doubling. Lengths are signed 32-bit:
// asking for more raises OSException before anything is allocated.
class qstring {
public:
	static constexpr int initialCapacity = 80;
	static constexpr int capacitySlop = 80;

	qstring();
	qstring(const char* str);
	qstring(string_slice str);
	qstring(const qstring& other);
	explicit qstring(int number);
	~qstring();

	qstring& operator=(const char* str);
	qstring& operator=(string_slice str);
	qstring& operator=(const qstring& other);

	qstring& operator+=(char c);
	qstring& operator+=(const char* str);
	qstring& operator+=(string_slice str);
	qstring& operator+=(const qstring& other);
	qstring& operator+=(int number);
	qstring& append(const char* bytes, int length);

	bool operator==(const char* str) const { return string_slice(*this) == str; }
	bool operator==(string_slice str) const { return string_slice(*this) == str; }
	bool operator==(qstring& other) const { return string_slice(*this) == string_slice(other); }
	bool startsWith(const char* str) const { return string_slice(*this).startsWith(str); }
	bool startsWith(qstring& other) const { return string_slice(*this).startsWith(other); }

	const char* c_str();
	char* detach_c_str();
	void reserve(int capacity, bool keepContents);
	// Makes room for `more` bytes, at least doubling the buffer when it must
	// grow: for text gathered from very many pieces, which the fixed slop
	// would copy over and over.
	void makeRoom(long long more);

	int asInt() const { return string_slice(*this).asInt(); }
	double asDouble() const { return string_slice(*this).asDouble(); }

	int length() const { return len; }
	int capacity() const { return cap; }
	const char* data() const { return buffer; }
	operator string_slice() const { return string_slice(buffer, (unsigned int) len); }

	// Raises when a text of this many bytes (plus slop) cannot be held.
	static int CheckedLength(long long length);

private:
	void Assign(const char* bytes, int length, int needed);
	void AppendBytes(const char* bytes, int length, int needed);
	void Grow(int newCapacity);

	char* buffer;
	int len;
	int cap;
};
