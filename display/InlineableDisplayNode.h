#pragma once

#include "DisplayNode.h"

class InlineLayoutContext;
struct InlineDrawContext;

// A node that can run inline: it feeds its glyphs to a leaf block's line
// layout and draws them where that layout put them.
class InlineableDisplayNode : public virtual DisplayNode {
public:
	InlineableDisplayNode* AsInlineableDisplayNode() override { return this; }

	virtual void InlineLayout(InlineLayoutContext* context) = 0;
	virtual void InlineDraw(InlineDrawContext* context) = 0;
	// Whether a glyph selection may run across this node's boundary.
	virtual bool CanSelectAcross() = 0;

	// The nearest proper ancestor that is a block, or null.
	BlockableDisplayNode* EnclosingLeafBlock();
};
