#pragma once

#include <cstdint>

// The clock.
class Timing {
public:
	// Microseconds of the monotonic clock (since boot).
	static int64_t SystemTime();
	// Seconds since 1 January 1970.
	static int64_t RealTime();
	static void Sleep(int64_t microseconds);
};
