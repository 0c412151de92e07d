/*
 * Chooses window places one call at a time, remembering the first and the latest.
 */
#include "WindowCascade.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Rectangle WindowCascade::Place(const Rectangle& frame, const Rectangle& workArea)
{
	std::lock_guard<std::mutex> guard(mutex);
	if (!started || frame.LeftTop() != origin) {
		started = true;
		origin = last = frame.LeftTop();
		return frame;
	}
	// From an origin of (50, 50) the second window opens at (74, 74), the third at (98, 98).
	Rectangle next = frame.OffsetToCopy(last.x + step, last.y + step);
	if (!workArea.Contains(next))
		next.OffsetTo(origin);
	last = next.LeftTop();
	return next;
}
