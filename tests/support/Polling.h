#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Asks the condition every so often until it holds; false when the limit
// passed first.
inline bool PollUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
                      std::chrono::milliseconds every)
{
	auto end = std::chrono::steady_clock::now() + limit;
	while (!condition()) {
		if (std::chrono::steady_clock::now() > end)
			return false;
		std::this_thread::sleep_for(every);
	}
	return true;
}
