#pragma once

#include "foundation/string_slice.h"

#include <vector>

// The lines of a message gathered for one section, each a slice of the
// message's bytes (terminator included).
class LinesList {
public:
	void Add(string_slice line) { lines.push_back(line); }
	unsigned int Count() const { return (unsigned int) lines.size(); }
	bool IsEmpty() const { return lines.empty(); }
	string_slice& operator[](unsigned int index) { return lines[index]; }
	string_slice operator[](unsigned int index) const { return lines[index]; }
	// Keeps the first count lines.
	void Truncate(unsigned int count) { lines.resize(count < lines.size() ? count : lines.size()); }
	void MakeEmpty() { lines.clear(); }

private:
	std::vector<string_slice> lines;
};
