/*
 * Works out how opaque a fading control is: CurAlpha fetches the pointer from the window's view,
 * and AlphaFor turns its distance from the control into 0 to 255.
 */
#include "Control.h"

#include "DisplayDirector.h"
#include "View.h"

#include <algorithm>
#include <cmath>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// How far a coordinate lies outside [low, high], in whole pixels.
int Outside(float value, float low, float high)
{
	if (value < low)
		return (int) (low - value);
	if (value > high)
		return (int) (value - high);
	return 0;
}

}  // namespace

int Control::CurAlpha(DisplayDirector* director)
{
	// A director without a window has no view, and so no pointer to measure from.
	View* view = director->WindowView();
	if (!view)
		return 0;
	BPoint pointer = view->GetMousePoint();
	if (!view->Bounds().Contains(pointer))
		return 0;
	return AlphaFor(GetRect(), pointer);
}

int Control::AlphaFor(const Rectangle& rect, BPoint pointer)
{
	int dx = Outside(pointer.x, rect.left, rect.right);
	int dy = Outside(pointer.y, rect.top, rect.bottom);
	// The cap at visibleZone keeps the result from going negative. At 32 pixels, half of 255
	// truncates to 127.
	float distance = std::min(std::sqrt((float) (dx * dx + dy * dy)), visibleZone);
	return (int) ((visibleZone - distance) / visibleZone * 255);
}

rgb_color Control::WithAlpha(rgb_color color, int alpha)
{
	// Clamped before narrowing, as 256 would wrap to 0.
	color.alpha = (uint8_t) std::clamp(alpha, 0, 255);
	return color;
}
