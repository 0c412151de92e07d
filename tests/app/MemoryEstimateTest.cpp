/*
 * Checks how byte counts are worded, how a file's size becomes an estimate of the memory needed to
 * edit it, and when that estimate leads to a question.
 */
#include "app/MemoryEstimate.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>

// Units are steps of 1024, with one decimal below ten and none from ten on: 1024 gives 1.0 KB, 840
// * 1024 gives 840 KB, and UINT64_MAX, just under 16 EB, is rounded up.
TEST(MemoryEstimate, SizesReadAsPeopleWriteThem)
{
	struct Case {
		uint64_t bytes;
		const char* text;
	} cases[] = {
		{0, "0 bytes"},
		{1, "1 byte"},
		{1023, "1023 bytes"},
		{1024, "1.0 KB"},
		{840 * 1024, "840 KB"},
		{500ull << 20, "500 MB"},
		{(500ull << 20) * MemoryEstimate::bytesPerFileByte, "21 GB"},
		{(50ull << 20) * MemoryEstimate::bytesPerFileByte, "2.1 GB"},
		{UINT64_MAX, "16 EB"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(MemoryEstimate::SizeText(c.bytes), c.text) << c.bytes;
}

TEST(MemoryEstimate, AFileIsEstimatedFromItsSizeAndAskedAboutPastTheLimit)
{
	TempFolder folder;
	folder.Write("page.xml", std::string(1000, 'x'));
	uint64_t size = 0;
	uint64_t estimate = MemoryEstimate::ForFile(folder.File("page.xml"), &size);
	EXPECT_EQ(size, 1000u);
	EXPECT_EQ(estimate, 1000 * MemoryEstimate::bytesPerFileByte);
	EXPECT_EQ(MemoryEstimate::ForFile(folder.File("missing.xml")), 0u);
	// Only an estimate above the limit passes it; an equal one doesn't.
	EXPECT_TRUE(MemoryEstimate::PassesLimit(estimate, estimate - 1));
	EXPECT_FALSE(MemoryEstimate::PassesLimit(estimate, estimate));
	// Nothing says how much there is: nobody is asked.
	EXPECT_FALSE(MemoryEstimate::PassesLimit(estimate, 0));
	EXPECT_EQ(MemoryEstimate::TooLargeQuestion("big.xml", 500ull << 20, 21ull << 30),
	          "\u201Cbig.xml\u201D is 500 MB and may need about 21 GB of memory to edit. Open anyway?");
}
