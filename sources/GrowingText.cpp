/*
 * Collects bytes in one qstring and reserves capacity ahead of an append that would not fit.
 */
#include "GrowingText.h"

#include <climits>

[[maybe_unused]] static constexpr bool useAssertions = true;

void GrowingText::Append(string_slice piece)
{
	if (piece.empty())
		return;
	// Summed in 64 bits. Length 60 plus 10 plus 1 gives 71, so capacity 64 asks for 128.
	int needed = qstring::CheckedLength((long long) bytes.length() + piece.length() + 1);
	if (needed > bytes.capacity()) {
		long long doubled = 2LL * bytes.capacity();
		long long limit = (long long) INT_MAX - qstring::capacitySlop - 1;
		int capacity = (int) (doubled > limit ? limit : doubled);
		bytes.reserve(capacity > needed ? capacity : needed, true);
	}
	bytes += piece;
}

void GrowingText::Truncate(unsigned int n)
{
	if (n < (unsigned int) bytes.length())
		bytes = string_slice(bytes.data(), n);
}
