/*
 * Makes a block that has no DOM node or properties of its own: width and font come from the
 * parent, its node range from the first and last child.
 */
#include "GeneratedLeafBlock.h"

#include "ElementDisplayNode.h"
#include "TextDisplayNode.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Gives null for a child that is neither element nor text. For generated text the result is the
// template's or a private text, not a node of the document.
Node* DOMNodeOf(DisplayNode* child)
{
	if (ElementDisplayNode* element = dynamic_cast<ElementDisplayNode*>(child))
		return element->GetElement();
	if (TextDisplayNode* text = dynamic_cast<TextDisplayNode*>(child))
		return text->GetText();
	return nullptr;
}

}  // namespace

GeneratedLeafBlock::GeneratedLeafBlock(DisplayNode* parent)
{
	SetParent(parent);
	// Both flags are set at once, so the wrapper is a leaf block before it has children.
	isBlock = true;
	isLeafBlock = true;
}

int GeneratedLeafBlock::Width()
{
	BlockableDisplayNode* parent = Parent() ? Parent()->AsBlockableDisplayNode() : nullptr;
	if (!parent)
		throw InternalException("BlockableDisplayNode has non-block parent.");
	return parent->Width();
}

Font* GeneratedLeafBlock::CurFont()
{
	return Parent() ? Parent()->CurFont() : nullptr;
}

std::shared_ptr<Font> GeneratedLeafBlock::SharedCurFont()
{
	return Parent() ? Parent()->SharedCurFont() : nullptr;
}

Node* GeneratedLeafBlock::FirstNode()
{
	return FirstChild() ? DOMNodeOf(FirstChild()) : nullptr;
}

Node* GeneratedLeafBlock::LastNode()
{
	return LastChild() ? DOMNodeOf(LastChild()) : nullptr;
}
