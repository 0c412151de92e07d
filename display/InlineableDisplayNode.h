#pragma once

#include "DisplayNode.h"
#include "selection/GlyphRef.h"

class Destination;
class Hotspot;
class InlineLayoutContext;
struct FindHotspotContext;
class Selection;
struct FindDestinationContext;
struct FindSelectionContext;
struct InlineDrawContext;

// A node that can run inline: it feeds its glyphs to a leaf block's line
// layout and draws them where that layout put them.
class InlineableDisplayNode : public virtual DisplayNode {
public:
	InlineableDisplayNode* AsInlineableDisplayNode() override { return this; }

	virtual void InlineLayout(InlineLayoutContext* context) = 0;
	virtual void InlineDraw(InlineDrawContext* context) = 0;
	// The selection a click at the context's point makes in this inline
	// run; new, owned by the caller, or null when the point is not in it.
	virtual Selection* InlineFindSelection(FindSelectionContext* context) = 0;
	// Where a dragged selection would land at the context's point in this
	// inline run: new, owned by the caller, or null.
	virtual Destination* InlineFindDestination(FindDestinationContext* context) { return nullptr; }
	// Whether a glyph selection may run across this node's boundary.
	virtual bool CanSelectAcross() = 0;
	// The hotspot under the context's point among this node's glyphs, or null.
	virtual Hotspot* InlineFindHotspot(FindHotspotContext* context) = 0;
	// The first and last glyphs that are not whitespace, and the last glyph;
	// invalid references when there are none.
	virtual GlyphRef FirstSelectableGlyph() = 0;
	virtual GlyphRef LastSelectableGlyph() = 0;
	virtual GlyphRef LastGlyph() = 0;

	// The nearest proper ancestor that is a block, or null.
	BlockableDisplayNode* EnclosingLeafBlock();
};
