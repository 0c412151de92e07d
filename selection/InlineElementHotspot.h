#pragma once

#include "ElementHotspot.h"
#include "GlyphsHilite.h"

#include <memory>

// An inline link or action element, outlined like a selected text range
// from its first to its last visible glyph.
class InlineElementHotspot : public ElementHotspot {
public:
	explicit InlineElementHotspot(ElementDisplayNode* elementNode);

	Rectangle Bounds() override;
	bool ContainsPoint(BPoint point) override;
	void Draw(View* view, BPoint origin) override;

	GlyphsHilite* GetHilite() const { return hilite.get(); }

private:
	std::unique_ptr<GlyphsHilite> hilite;
};
