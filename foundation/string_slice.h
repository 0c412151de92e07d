#pragma once

// A non-owning view of a run of bytes. Nothing here allocates or writes a
// terminator; whoever makes a slice keeps its bytes alive.
class string_slice {
public:
	string_slice() : b(nullptr), e(nullptr) {}
	string_slice(const char* str);
	string_slice(const char* begin, const char* end) : b(begin), e(end) {}
	string_slice(const char* begin, unsigned int length) : b(begin), e(begin + length) {}
	string_slice& operator=(const char* str);

	const char* begin() const { return b; }
	const char* end() const { return e; }
	unsigned int length() const { return b < e ? (unsigned int) (e - b) : 0; }
	bool empty() const { return b >= e; }
	char operator[](int index) const { return b[index]; }

	bool operator==(const char* str) const;
	bool operator!=(const char* str) const { return !(*this == str); }
	bool operator==(string_slice other) const;
	bool operator!=(string_slice other) const { return !(*this == other); }
	// Bytes compare as signed chars; a proper prefix sorts first.
	bool operator<(string_slice other) const;

	// The largest unsigned length means "to the end".
	string_slice substr(unsigned int pos, unsigned int length) const;
	void eraseFirst(unsigned int n);
	void resize(unsigned int n);
	void copy(char* dst, unsigned int n, unsigned int pos) const;

	int asInt() const;
	double asDouble() const;

	bool startsWith(string_slice other) const;
	bool endsWith(string_slice other) const;
	bool containsCI(string_slice other) const;
	string_slice trim() const;
	string_slice separate(string_slice separator, string_slice* rest) const;

private:
	const char* b;
	const char* e;
};
