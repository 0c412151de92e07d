/*
 * Implements a string as a slice plus an optional counted reference to storage. Taking a
 * substring, trimming and cutting at either end only move the slice, while other edits build the
 * new text in fresh storage and swap it in. Strings that share the old storage therefore keep
 * their text. A string without storage borrows its bytes, which must outlive it.
 */
#include "String.h"

#include "qstring.h"
#include "string_storage.h"

#include <cstdio>

[[maybe_unused]] static constexpr bool useAssertions = true;

String::String(long number)
{
	char text[32];
	int n = snprintf(text, sizeof text, "%ld", number);
	storage = new string_storage(string_slice(text, (unsigned int) n));
	slice = *storage;
}

String::String(string_slice text, string_storage* sharedStorage) : slice(text), storage(sharedStorage)
{
	if (storage)
		storage->AddRef();
}

void String::AddStorageRef() const
{
	storage->AddRef();
}

void String::ReleaseStorage() const
{
	storage->ReleaseRef();
}

String& String::operator=(const String& other)
{
	// Releasing first could free the very storage that is about to be taken again.
	if (this == &other)
		return *this;
	if (storage)
		storage->ReleaseRef();
	slice = other.slice;
	storage = other.storage;
	if (storage)
		storage->AddRef();
	return *this;
}

String& String::operator=(String&& other) noexcept
{
	if (this == &other)
		return *this;
	if (storage)
		storage->ReleaseRef();
	slice = other.slice;
	storage = other.storage;
	other.slice = string_slice();
	other.storage = nullptr;
	return *this;
}

// Takes over newStorage without AddRef. Callers copy what they need before this call, because
// their slice may point into the storage released here.
void String::SetStorage(string_storage* newStorage)
{
	if (storage)
		storage->ReleaseRef();
	storage = newStorage;
	slice = *storage;
}

String& String::operator+=(string_slice str)
{
	if (empty()) {
		if (storage)
			storage->ReleaseRef();
		storage = nullptr;
		// An empty string borrows str without copying it.
		slice = str;
		return *this;
	}
	// Text that starts where ours ends is already joined in memory, so the slice just grows.
	if (str.begin() == slice.end()) {
		slice = string_slice(slice.begin(), str.end());
		return *this;
	}
	if (str.empty())
		return *this;
	// Build the joined text once; str may point into our own storage.
	qstring::CheckedLength((long long) slice.length() + str.length());
	string_storage* joined = new string_storage(slice);
	*joined += str;
	SetStorage(joined);
	return *this;
}

String& String::operator+=(const String& other)
{
	// Assignment takes a reference to the other's storage, which the slice overload would not do.
	if (empty())
		return *this = other;
	return *this += other.slice;
}

void String::insert(unsigned int pos, const String& other)
{
	if (pos > length())
		pos = length();
	qstring::CheckedLength((long long) length() + other.length());
	string_storage* joined = new string_storage(slice.substr(0, pos));
	*joined += other.slice;
	*joined += slice.substr(pos, ~0u);
	SetStorage(joined);
}

void String::erase(unsigned int pos, unsigned int len)
{
	unsigned int total = length();
	if (pos == 0) {
		slice.eraseFirst(len);
		if (storage && empty()) {
			storage->ReleaseRef();
			storage = nullptr;
			slice = string_slice();
		}
		return;
	}
	// Compared by subtraction because pos + len can wrap: 2 + ~0u is 1.
	if (pos >= total || len >= total - pos) {
		slice.resize(pos);
		return;
	}
	string_storage* joined = new string_storage(slice.substr(0, pos));
	*joined += slice.substr(pos + len, ~0u);
	SetStorage(joined);
}

void String::erase()
{
	if (storage)
		storage->ReleaseRef();
	storage = nullptr;
	slice = string_slice();
}

String String::substr(unsigned int pos, unsigned int len) const
{
	return String(slice.substr(pos, len), storage);
}

String String::trim() const
{
	return String(slice.trim(), storage);
}

void String::detach()
{
	string_storage* fresh = new string_storage(slice);
	if (storage)
		storage->ReleaseRef();
	storage = fresh;
	slice = *storage;
}

const char* String::c_str() const
{
	if (empty())
		return "";
	// Terminating in place needs storage that is ours alone and holds exactly the slice; otherwise
	// the terminator could land on bytes still in use.
	if (!storage || storage->NumRefs() != 1 || storage->data() != slice.begin() ||
	    storage->data() + storage->length() != slice.end())
		const_cast<String*>(this)->detach();
	// Terminating may move the buffer; we are its only user, so follow it.
	const char* text = storage->c_str();
	slice = *storage;
	return text;
}
