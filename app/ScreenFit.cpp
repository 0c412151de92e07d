#include "ScreenFit.h"

#include <algorithm>
#include <cmath>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

float OverlapArea(const Rectangle& a, const Rectangle& b)
{
	Rectangle common = a & b;
	return common.IsValid() ? (common.Width() + 1) * (common.Height() + 1) : 0;
}

bool IsFinite(const Rectangle& frame)
{
	return std::isfinite(frame.left) && std::isfinite(frame.top) && std::isfinite(frame.right) &&
	       std::isfinite(frame.bottom);
}

}  // namespace

Rectangle ScreenFit::Frame(Rectangle frame, const std::vector<Rectangle>& monitors, float margin)
{
	if (monitors.empty())
		return frame;
	const Rectangle& primary = monitors.front();
	if (!IsFinite(frame))
		frame = Rectangle(0.0f, 0.0f, minWidth, minHeight).OffsetToCopy(primary.left, primary.top);
	if (!(frame.Width() >= minWidth))
		frame.right = frame.left + minWidth;
	if (!(frame.Height() >= minHeight))
		frame.bottom = frame.top + minHeight;
	// The monitor that shows the title bar's corner, or else the one that
	// shows most of the window.
	const Rectangle* area = nullptr;
	for (const Rectangle& monitor : monitors) {
		if (monitor.Contains(frame.LeftTop())) {
			area = &monitor;
			break;
		}
	}
	float best = 0;
	for (const Rectangle& monitor : monitors) {
		float overlap = OverlapArea(frame, monitor);
		if (!area && overlap > best) {
			best = overlap;
			area = &monitor;
		}
	}
	if (!area) {
		area = &primary;
		frame.OffsetTo(primary.left, primary.top);
	}
	// The title bar and the left edge must be reachable.
	if (frame.left < area->left)
		frame.OffsetBy(area->left - frame.left, 0);
	if (frame.top < area->top)
		frame.OffsetBy(0, area->top - frame.top);
	// Past the right or bottom edge the window is narrowed or shortened to
	// end the margin before it, as far as it keeps its least size; then it
	// moves.
	if (frame.right > area->right) {
		frame.right = area->right - margin;
		if (frame.Width() < minWidth)
			frame.left = std::max(area->left, frame.right - minWidth);
	}
	if (frame.bottom > area->bottom) {
		frame.bottom = area->bottom - margin;
		if (frame.Height() < minHeight)
			frame.top = std::max(area->top, frame.bottom - minHeight);
	}
	return frame;
}

int ScreenFit::Margin(int margin, int extent)
{
	return std::clamp(margin, 0, std::max(0, extent / 3));
}
