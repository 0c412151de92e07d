#pragma once

#include "CompositeDisplayNode.h"

// An anonymous leaf block wrapping a run of inline children of a block
// that also holds blocks.
class GeneratedLeafBlock : public CompositeDisplayNode {
public:
	explicit GeneratedLeafBlock(DisplayNode* parent);

	DisplayType DeclaredDisplayType() override { return DisplayType::Block; }
	bool IsDisposable() override { return true; }
	int Width() override;
	Font* CurFont() override;
	std::shared_ptr<Font> SharedCurFont() override;
	Node* FirstNode() override;
	Node* LastNode() override;
	const char* ClassName() const override { return "GeneratedLeafBlock"; }
};
