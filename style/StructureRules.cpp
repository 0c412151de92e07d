/*
 * Turns stylesheet properties into editing rules: a question reads one raw property by tag name
 * and compares it with a fixed word or hands it back.
 */
#include "StructureRules.h"

#include "EditStylesheet.h"
#include "dom/Element.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

String StructureRules::Property(string_slice property, Node* node) const
{
	// Callers need no checks of their own: the empty text equals neither "once" nor "none", so the
	// yes-or-no questions answer false.
	if (!stylesheet || !node || node->NodeType() != NodeType::Element)
		return String();
	return stylesheet->PropertyForElement(property, static_cast<Element*>(node)->TagName());
}

bool StructureRules::OccursOnce(Node* node) const
{
	return Property("occurs", node) == "once";
}

bool StructureRules::OccursOnce(string_slice tagName) const
{
	return stylesheet && stylesheet->PropertyForElement("occurs", tagName) == "once";
}

bool StructureRules::IsHidden(Node* node) const
{
	// As the display tree reads it: the value itself, not evaluated.
	return Property("display", node) == "none";
}

String StructureRules::TextBlock(Element* element) const
{
	return Property("text-block", element);
}

String StructureRules::FollowingBlock(Element* element) const
{
	return Property("following-block", element);
}
