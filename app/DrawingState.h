#pragma once

#include "BPoint.h"
#include "BRegion.h"
#include "FontFace.h"
#include "rgb_color.h"

#include <memory>

// What PushState saves and PopState restores.
struct DrawingState {
	static constexpr int copyMode = 0;
	static constexpr int alphaMode = 10;

	rgb_color highColor{0, 0, 0, 255};
	rgb_color lowColor{255, 255, 255, 255};
	BPoint pen{0, 0};
	float penSize = 1;
	std::shared_ptr<const FontFace> font;
	int fontSize = 12;
	int drawingMode = copyMode;
	// Drawing is limited to clip when hasClip is set.
	bool hasClip = false;
	BRegion clip;
};
