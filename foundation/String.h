#pragma once

#include "string_slice.h"

class string_storage;

// The text value used everywhere: a slice plus an optional reference to
// shared storage. Built from bytes it borrows them (no copy); it takes
// storage of its own only when it must change them or terminate them.
class String {
public:
	String() : slice(), storage(nullptr) {}
	String(const char* str) : slice(str), storage(nullptr) {}
	String(string_slice str) : slice(str), storage(nullptr) {}
	explicit String(long number);
	// Inline: copies and destruction are everywhere, and most strings borrow.
	String(const String& other) : slice(other.slice), storage(other.storage)
	{
		if (storage)
			AddStorageRef();
	}
	String(String&& other) noexcept : slice(other.slice), storage(other.storage)
	{
		other.slice = string_slice();
		other.storage = nullptr;
	}
	~String()
	{
		if (storage)
			ReleaseStorage();
	}

	String& operator=(const String& other);
	String& operator=(String&& other) noexcept;

	operator string_slice() const { return slice; }
	const char* begin() const { return slice.begin(); }
	const char* end() const { return slice.end(); }
	const char* data() const { return slice.begin(); }
	unsigned int length() const { return slice.length(); }
	bool empty() const { return slice.empty(); }

	bool operator==(const char* str) const { return slice == str; }
	bool operator==(const String& other) const { return slice == other.slice; }
	bool operator!=(const String& other) const { return slice != other.slice; }
	bool operator<(const String& other) const { return slice < other.slice; }
	bool startsWith(const String& other) const { return slice.startsWith(other.slice); }

	String& operator+=(string_slice str);
	String& operator+=(const String& other);
	String& operator+=(const char* str) { return *this += string_slice(str); }

	void insert(unsigned int pos, const String& other);
	void erase(unsigned int pos, unsigned int length);
	void erase();
	String substr(unsigned int pos, unsigned int length) const;
	String trim() const;
	void detach();
	// Terminated text; a borrowed string or a substring gets its own copy once.
	const char* c_str() const;

	// True when this string holds a reference to shared storage.
	bool hasStorage() const { return storage != nullptr; }
	string_storage* getStorage() const { return storage; }

private:
	String(string_slice text, string_storage* sharedStorage);
	void SetStorage(string_storage* newStorage);
	void AddStorageRef() const;
	void ReleaseStorage() const;

	// c_str may detach; that changes only where the same bytes live.
	mutable string_slice slice;
	mutable string_storage* storage;
};
