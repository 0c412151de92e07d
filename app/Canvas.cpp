/*
 * Default versions of two canvas operations: the wave becomes one path of unit squares filled in a
 * single call, and MoveRect declines.
 */
#include "Canvas.h"

#include "Path.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void Canvas::FillWave(const DrawingState& state, const Rectangle& rect)
{
	static constexpr int rise[] = {0, 1, 2, 1};
	Path path;
	int left = (int) rect.left;
	for (int x = left; x <= (int) rect.right; ++x) {
		float y = rect.top + (float) rise[(x - left) % 4];
		// Half a pixel each way from the centre covers the pixel exactly. From left 10, columns 10
		// to 13 sit 0, 1, 2 and 1 rows down.
		path.MoveTo(BPoint((float) x - 0.5f, y - 0.5f));
		path.LineTo(BPoint((float) x + 0.5f, y - 0.5f));
		path.LineTo(BPoint((float) x + 0.5f, y + 0.5f));
		path.LineTo(BPoint((float) x - 0.5f, y + 0.5f));
		path.Close();
	}
	Fill(state, path);
}

bool Canvas::MoveRect(const Rectangle& rect, int dx, int dy)
{
	return false;
}
