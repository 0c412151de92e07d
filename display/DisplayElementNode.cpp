/*
 * Builds a generated node's children from its template element, answers its style properties from
 * that element's attributes and keeps its font until the properties are read again.
 */
#include "DisplayElementNode.h"

#include "app/Font.h"
#include "dom/Element.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

DisplayElementNode::DisplayElementNode(Element* templateElement, Element* element)
	: templateElement(templateElement), element(element)
{
}

DisplayElementNode::~DisplayElementNode() = default;

DisplayType DisplayElementNode::DeclaredDisplayType()
{
	// Anything but "inline", an empty value included, declares a block.
	return GetProperty("display") == "inline" ? DisplayType::Inline : DisplayType::Block;
}

void DisplayElementNode::Load(DisplayDirector* director)
{
	TreePass pass(this);
	ClearChildren();
	LoadFromContentsTemplate(templateElement, element, director);
	LoadChildren(director);
	CheckIfBlock();
	// The count is summed from children that were counted as they loaded, so it has to follow
	// LoadChildren.
	CountTextBytes();
	DisplayNode::Load(director);
}

void DisplayElementNode::UpdateProperties()
{
	font.reset();
	CompositeDisplayNode::UpdateProperties();
}

String DisplayElementNode::GetProperty(string_slice name)
{
	return templateElement->GetAttribute(String(name));
}

Font* DisplayElementNode::CurFont()
{
	if (!font)
		font = GetSharedFont();
	return font.get();
}

std::shared_ptr<Font> DisplayElementNode::SharedCurFont()
{
	CurFont();
	return font;
}
