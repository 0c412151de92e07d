/*
 * Finds a memory figure in the environment first, then in the kernel's report, with 0 meaning
 * unknown throughout.
 */
#include "AvailableMemory.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

[[maybe_unused]] static constexpr bool useAssertions = true;

uint64_t AvailableMemory::Bytes()
{
	// A limit that is 0 or does not parse falls through to the kernel's figure.
	if (const char* limit = getenv(limitVariable)) {
		if (uint64_t bytes = FromLimit(limit))
			return bytes;
	}
	std::ifstream meminfo("/proc/meminfo");
	std::stringstream text;
	text << meminfo.rdbuf();
	return FromMeminfo(text.str());
}

uint64_t AvailableMemory::FromMeminfo(const std::string& text)
{
	static const std::string key = "MemAvailable:";
	// Accepts the key only at the start of a line.
	size_t at = text.compare(0, key.size(), key) == 0 ? 0 : text.find("\n" + key);
	if (at == std::string::npos)
		return 0;
	at = text.find(':', at) + 1;
	errno = 0;
	char* end = nullptr;
	unsigned long long kilobytes = strtoull(text.c_str() + at, &end, 10);
	// Refuses a figure whose conversion to bytes would overflow; 2048 gives 2097152.
	if (errno != 0 || end == text.c_str() + at || kilobytes > UINT64_MAX / 1024)
		return 0;
	return (uint64_t) kilobytes * 1024;
}

uint64_t AvailableMemory::FromLimit(const char* text)
{
	// strtoull would accept leading blanks and signs, turning "-1" into a huge number.
	if (!text || *text < '0' || *text > '9')
		return 0;
	errno = 0;
	char* end = nullptr;
	unsigned long long bytes = strtoull(text, &end, 10);
	// Trailing text such as the "M" of "512M" voids the limit.
	if (errno != 0 || *end != 0)
		return 0;
	return (uint64_t) bytes;
}
