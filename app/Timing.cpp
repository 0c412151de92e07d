/*
 * Reads the system's clocks and puts the calling thread to sleep.
 */
#include "Timing.h"

#include <cerrno>
#include <ctime>

[[maybe_unused]] static constexpr bool useAssertions = true;

int64_t Timing::SystemTime()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return (int64_t) now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

int64_t Timing::RealTime()
{
	return (int64_t) time(nullptr);
}

void Timing::Sleep(int64_t microseconds)
{
	timespec wait{(time_t) (microseconds / 1000000), (long) (microseconds % 1000000) * 1000};
	// nanosleep writes the unslept rest back into wait, so a signal interrupts the sleep without
	// shortening it.
	while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
	}
}
