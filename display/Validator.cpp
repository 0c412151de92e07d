/*
 * Builds the run of child kinds the parent would have after the insertion and leaves the verdict
 * to AllowsContents; the parent itself is not changed.
 */
#include "Validator.h"

#include "dom/Element.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

bool Validator::CanInsertBefore(Element* parent, NodeTypeList kinds, Node* before)
{
	NodeTypeList contents;
	Node* child = parent->FirstChild();
	for (; child && child != before; child = child->NextSibling())
		contents.AppendNode(child);
	for (int i = 0; i < kinds.NumNodeTypes(); i++)
		contents.AppendNode(kinds.NodeTypeAt(i));
	// With a null before, the first loop has taken every child, so nothing is left here and the
	// kinds come last.
	for (; child; child = child->NextSibling())
		contents.AppendNode(child);
	return AllowsContents(parent, contents);
}
