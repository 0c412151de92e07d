#pragma once

#include <cstdint>
#include <string>

// What a document will take in memory, worked out from its file before it
// is read: its text, the tree that borrows it, the display tree and the
// layout come to about bytesPerFileByte times the file's size.
class MemoryEstimate {
public:
	static constexpr uint64_t bytesPerFileByte = 42;

	// Bytes; 0 for a file that cannot be looked at (reading it reports why).
	static uint64_t ForFile(const std::string& path, uint64_t* fileSize = nullptr);
	// Whether the estimate is beyond what there is; never when nothing
	// says how much there is (available 0).
	static bool PassesLimit(uint64_t estimate, uint64_t available);
	// "12 bytes", "840 KB", "500 MB", "2.1 GB": one decimal below 10.
	static std::string SizeText(uint64_t bytes);
	// The question asked before a document that may not fit is opened.
	static std::string TooLargeQuestion(const std::string& name, uint64_t fileSize, uint64_t estimate);
};
