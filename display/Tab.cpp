/*
 * Turns a tab into text offsets for deletion and carets, using the node's count of the characters
 * before it.
 */
#include "Tab.h"

#include "TextDisplayNode.h"
#include "actions/BackCharsAction.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Action* Tab::DeleteFrontAction(TextDisplayNode* node)
{
	return new BackCharsAction(node->GetText(), node->OffsetOfGlyph(this), 1);
}

Selection* Tab::SelectionIntoFront(TextDisplayNode* node)
{
	// For a tab at offset 4 this asks for 5; SelectionIntoBack asks for 4.
	return node->GetSelectionAtOffset(node->OffsetOfGlyph(this) + NumCharsInText());
}

Selection* Tab::SelectionIntoBack(TextDisplayNode* node)
{
	return node->GetSelectionAtOffset(node->OffsetOfGlyph(this));
}
