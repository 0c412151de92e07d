/*
 * Estimates the memory a document needs from its file's size, compares that with what is
 * available, and words the sizes and the question for the user.
 */
#include "MemoryEstimate.h"

#include <cmath>
#include <cstdio>
#include <sys/stat.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

uint64_t MemoryEstimate::ForFile(const std::string& path, uint64_t* fileSize)
{
	struct stat info;
	// Directories, devices and other things that are not regular files count as size 0, like a
	// failed stat.
	uint64_t size = stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? (uint64_t) info.st_size : 0;
	if (fileSize)
		*fileSize = size;
	// Tested by division beforehand, because the product could wrap round to a small number and
	// pass the limit.
	return size > UINT64_MAX / bytesPerFileByte ? UINT64_MAX : size * bytesPerFileByte;
}

bool MemoryEstimate::PassesLimit(uint64_t estimate, uint64_t available)
{
	return available != 0 && estimate > available;
}

std::string MemoryEstimate::SizeText(uint64_t bytes)
{
	static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
	if (bytes < 1024)
		return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
	double value = (double) bytes / 1024;
	int unit = 0;
	// From 1023.5 on, rounding would print 1024, so the next unit is taken: 1048064 bytes are
	// 1023.5 KB and become "1.0 MB".
	while (value >= 1023.5 && unit < 5) {
		value /= 1024;
		++unit;
	}
	char text[32];
	// From 9.95 on, one decimal would print "10.0", so such values go without decimals.
	if (value < 9.95)
		snprintf(text, sizeof(text), "%.1f %s", value, units[unit]);
	else
		snprintf(text, sizeof(text), "%.0f %s", std::round(value), units[unit]);
	return text;
}

std::string MemoryEstimate::TooLargeQuestion(const std::string& name, uint64_t fileSize, uint64_t estimate)
{
	return "\u201C" + name + "\u201D is " + SizeText(fileSize) + " and may need about " + SizeText(estimate) +
	       " of memory to edit. Open anyway?";
}
