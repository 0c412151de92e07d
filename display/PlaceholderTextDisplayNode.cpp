/*
 * Wraps generated text in a text node made for this display alone and leaves layout and drawing to
 * TextDisplayNode. When empty it offers a caret position; when it has text it answers with the
 * selection of the element above it. Drawing depends on the director and on the stylesheet's word
 * for that element. An element display must stand somewhere above, or ParentElementNode throws.
 */
#include "PlaceholderTextDisplayNode.h"

#include "ElementDisplayNode.h"
#include "FindSelectionContext.h"
#include "Glyph.h"
#include "InlineDrawContext.h"
#include "app/DisplayDirector.h"
#include "app/Font.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "selection/EmptyPlaceholderSelection.h"
#include "style/EditStylesheet.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

Text* PrivateText(String text)
{
	// The stylesheet that gave the text may be replaced while it shows.
	text.detach();
	return Document::CreateTextNode(text);
}

}  // namespace

PlaceholderTextDisplayNode::PlaceholderTextDisplayNode(String text) : TextDisplayNode(PrivateText(text))
{
}

PlaceholderTextDisplayNode::~PlaceholderTextDisplayNode()
{
	Text* text = GetText();
	// Watching has to end while the text node still exists, so the node is deleted last.
	StopWatching();
	delete text;
}

String PlaceholderTextDisplayNode::GetProperty(string_slice name)
{
	EditStylesheet* stylesheet = DirectorStylesheet();
	// The style comes from the entry under this fixed name, whatever element the placeholder
	// stands in.
	return stylesheet->PropertyForElement(name, "#placeholder-text");
}

bool PlaceholderTextDisplayNode::IsEmpty() const
{
	return GetText()->Length() == 0;
}

ElementDisplayNode* PlaceholderTextDisplayNode::ParentElementNode()
{
	for (DisplayNode* node = Parent(); node; node = node->Parent()) {
		if (ElementDisplayNode* element = dynamic_cast<ElementDisplayNode*>(node))
			return element;
	}
	throw InternalException("PlaceholderTextDisplayNode::ParentElementNode: no parent Element.");
}

Selection* PlaceholderTextDisplayNode::StartSelection()
{
	// An empty placeholder holds the caret of its empty element.
	if (IsEmpty())
		return new EmptyPlaceholderSelection(this);
	return ParentElementNode()->GetSelection();
}

Selection* PlaceholderTextDisplayNode::EndSelection()
{
	// Text that is selected as a whole has no separate end, so both ways in give the same
	// selection.
	return StartSelection();
}

Selection* PlaceholderTextDisplayNode::InlineFindSelection(FindSelectionContext* context)
{
	const GlyphList& glyphs = Glyphs();
	if (glyphs.empty())
		return nullptr;
	// Glyph positions are relative to the block's content, so the point is brought into the same
	// coordinates first.
	BPoint point(context->x - context->leftSpace, context->y - context->curY);
	int lineHeight = CurFont() ? CurFont()->LineHeight() : 0;
	Glyph* first = glyphs.front();
	Glyph* last = glyphs.back();
	// The point lies before the first glyph or after the last one.
	bool beforeFirst = first->GetY() > point.y || (first->GetY() + lineHeight >= point.y && first->GetX() > point.x);
	// With the last glyph at x 50, y 20, 10 wide and a line height of 16, the point (70, 30) lies
	// after it. The point (70, 10) does not, as it is above that glyph's line.
	bool afterLast = !(last->GetY() > point.y) &&
	                 (last->GetY() + lineHeight < point.y || last->GetX() + last->Width(CurFont()) < point.x);
	if (beforeFirst || afterLast)
		return nullptr;
	return ParentElementNode()->GetSelection();
}

bool PlaceholderTextDisplayNode::StandsInOnPaper()
{
	// Without a stylesheet or an element the answer is no.
	EditStylesheet* stylesheet = DirectorStylesheet();
	Element* element = ParentElementNode()->GetElement();
	return stylesheet && element && stylesheet->PropertyForElement("placeholder-prints", element->NodeName()) == "yes";
}

void PlaceholderTextDisplayNode::InlineDraw(InlineDrawContext* context)
{
	// Without a director the placeholder is drawn.
	if (context->director && !context->director->ShowsEditingMarks() && !StandsInOnPaper())
		return;
	TextDisplayNode::InlineDraw(context);
}
