/*
 * Evaluates the template element's "value" once, at construction, into a text node that this
 * display makes and deletes itself.
 */
#include "DisplayValueNode.h"

#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "style/StyleParser.h"
#include "style/StyleScriptable.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

Text* ValueText(Element* templateElement, StyleScriptable* element)
{
	// The value may reach the objects of other trees.
	DisplayNode::PassPause pause;
	String value = StyleParser::Eval(templateElement->GetAttribute("value"), element);
	value.detach();
	return Document::CreateTextNode(value);
}

}  // namespace

DisplayValueNode::DisplayValueNode(Element* templateElement, StyleScriptable* element)
	: TextDisplayNode(ValueText(templateElement, element))
{
}

DisplayValueNode::~DisplayValueNode()
{
	// The pointer is taken first and watching ends before the delete, so the text does not die
	// while this node still watches it.
	Text* text = GetText();
	StopWatching();
	delete text;
}
