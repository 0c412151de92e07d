#pragma once

#include "ElementHotspot.h"

// A block link or action element, outlined with a rounded box over the
// block's full width and height.
class BlockElementHotspot : public ElementHotspot {
public:
	static constexpr int lineWidth = 3;
	static constexpr int xOutset = 4;
	static constexpr int yOutset = 0;
	static constexpr int cornerRadius = 8;
	// The thick pen reaches this far past the path.
	static constexpr int lineSpill = 2;

	explicit BlockElementHotspot(ElementDisplayNode* elementNode) : ElementHotspot(elementNode) {}

	Rectangle Bounds() override;
	bool ContainsPoint(BPoint point) override;
	void Draw(View* view, BPoint origin) override;
};
