#pragma once

#include "foundation/qstring.h"
#include "foundation/string_slice.h"

// A byte buffer that at least doubles whenever it must grow. qstring grows by
// a fixed step, which makes text built from many small pieces cost time
// quadratic in its length; messages can be built from millions of pieces.
class GrowingText {
public:
	// The bytes must not lie in this buffer (growing moves it).
	void Append(string_slice bytes);
	void Append(char c) { Append(string_slice(&c, 1u)); }
	// Keeps the first n bytes; the capacity stays for reuse.
	void Truncate(unsigned int n);
	void Clear() { Truncate(0); }

	string_slice Text() const { return bytes; }
	unsigned int length() const { return (unsigned int) bytes.length(); }
	bool empty() const { return bytes.length() == 0; }

private:
	qstring bytes;
};
