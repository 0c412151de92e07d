#include "system/AvailableMemory.h"

#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>
#include <string>

TEST(AvailableMemory, ReadsMemAvailableInKilobytes)
{
	struct Case {
		const char* text;
		uint64_t bytes;
	} cases[] = {
		{"MemTotal:       16302508 kB\nMemFree:         1021732 kB\nMemAvailable:    9876543 kB\n", 9876543ull * 1024},
		{"MemAvailable: 12 kB\n", 12 * 1024},
		// A kernel too old to say, or a text that is no meminfo.
		{"MemTotal:       16302508 kB\nMemFree:         1021732 kB\n", 0},
		{"SwapMemAvailable: 5 kB\n", 0},
		{"MemAvailable: lots\n", 0},
		{"", 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(AvailableMemory::FromMeminfo(c.text), c.bytes) << c.text;
}

TEST(AvailableMemory, ALimitInTheEnvironmentTakesThePlaceOfWhatTheSystemSays)
{
	UserFolders folders;
	folders.Set(AvailableMemory::limitVariable, "");
	uint64_t system = AvailableMemory::Bytes();
	EXPECT_GT(system, 0u) << "MemAvailable of /proc/meminfo";
	folders.Set(AvailableMemory::limitVariable, "4096");
	EXPECT_EQ(AvailableMemory::Bytes(), 4096u);
	// A limit that is no number of bytes is no limit.
	for (const char* bad : {"-5", "12MB", "lots", " 7", "99999999999999999999999"}) {
		EXPECT_EQ(AvailableMemory::FromLimit(bad), 0u) << bad;
		folders.Set(AvailableMemory::limitVariable, bad);
		EXPECT_GT(AvailableMemory::Bytes(), 0u) << bad;
	}
}
