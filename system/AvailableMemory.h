#pragma once

#include <cstdint>
#include <string>

// How much memory the program may count on for a document: what the kernel
// reports as available (MemAvailable of /proc/meminfo), or the number of
// bytes in TARNWICK_MEMORY_LIMIT when that is set, so that a user or a
// test can choose the limit.
class AvailableMemory {
public:
	static constexpr const char* limitVariable = "TARNWICK_MEMORY_LIMIT";

	// Bytes; 0 when nothing says.
	static uint64_t Bytes();
	// The MemAvailable line of a /proc/meminfo text, in bytes; 0 without one.
	static uint64_t FromMeminfo(const std::string& text);
	// A limit given as a whole number of bytes; 0 for anything else.
	static uint64_t FromLimit(const char* text);
};
