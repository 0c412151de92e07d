/*
 * Holds what the text carets share: drawing the caret mark, leaving the text for a neighbouring
 * one, Return, and telling where in its block the text stands. Subclasses supply the caret's
 * point, its byte offset and the insertion of a tag, and the rest is worked out from those and the
 * display tree around textNode. Movement ends by handing a new selection to the director, while
 * edits go to it as actions. Positions are in document coordinates until Draw adds the view's
 * origin.
 */
#include "PointSelection.h"

#include "BetweenBlocksSelection.h"
#include "BetweenGlyphsSelection.h"
#include "BetweenWordsSelection.h"
#include "ParagraphBreak.h"
#include "PastedXML.h"
#include "actions/AddCharsAction.h"
#include "actions/CompositeAction.h"
#include "app/DisplayDirector.h"
#include "app/Font.h"
#include "app/Keys.h"
#include "app/View.h"
#include "display/CompositeDisplayNode.h"
#include "display/DocumentDisplayNode.h"
#include "display/ElementDisplayNode.h"
#include "display/EntityReferenceDisplayNode.h"
#include "display/Glyph.h"
#include "display/InlineableDisplayNode.h"
#include "display/Space.h"
#include "display/TextDisplayNode.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

// The ascent is read once, and is 0 when the text has no current font. The bounds, the visibility
// test and the label's place all measure up from the baseline with it.
PointSelection::PointSelection(TextDisplayNode* textNode)
	: textNode(textNode), ascent(textNode->CurFont() ? textNode->CurFont()->Ascent() : 0)
{
}

void PointSelection::Draw(View* view, BPoint origin)
{
	// Both arms start at the baseline point. With the point at (100, 50) and both arms slanting,
	// the left one ends at (96, 57) and the right one at (104, 56); an arm that does not slant
	// drops straight down.
	BPoint p = Point() + origin;
	view->PushState();
	view->SetPenSize(2);
	view->SetHighColor(selectionColor);
	float left = (float) ((int) p.x - (CaretOutLeft() ? caretWidth : 0));
	view->StrokeLine(p, BPoint(left, p.y + caretHeight + 1));
	float right = (float) ((int) p.x + (CaretOutRight() ? caretWidth : 0));
	view->StrokeLine(p, BPoint(right, p.y + caretHeight));
	// A shown label is joined to the caret by a line.
	if (tagEditor) {
		view->SetPenSize(1);
		view->StrokeLine(p, BPoint(p.x, TagBounds().bottom + origin.y));
		DrawTag(view);
	}
	// Takes back the pen size and colour set above, so later drawing in the view does not inherit
	// them.
	view->PopState();
}

void PointSelection::AcceptKey(string_slice key, DisplayDirector* director)
{
	TagSelection::AcceptKey(key, director);
}

Rectangle PointSelection::Bounds()
{
	BPoint p = Point();
	// The strokes end a row below the caret's foot: their square ends
	// reach half the pen's width past it.
	return WithTagBounds(Rectangle((int) (p.x - caretWidth - 1), (int) (p.y - ascent), (int) (p.x + caretWidth + 1),
	                               (int) (p.y + caretHeight + 2)));
}

bool PointSelection::IsVisible(Rectangle visible)
{
	// The caret's line must show whole at the top.
	visible.top += (float) ascent;
	// The rectangle is a copy, so moving its top leaves the caller's alone. With a top of 200 and
	// an ascent of 12, a baseline at 205 counts as hidden, since its line would begin at 193.
	return visible.Contains(Point());
}

Rectangle PointSelection::TagSpecRect()
{
	BPoint p = Point();
	// A rectangle without width, from the document's top down to the label's line: for a point at
	// (100, 50) and an ascent of 12, x is 93 and the bottom 46.
	int x = (int) p.x + tagXOffset;
	return Rectangle(x, 0, x, (int) (p.y - ascent + tagYOffset));
}

void PointSelection::TagNameChanged(String newName, DisplayDirector* director)
{
	InsertTag(newName, director);
}

void PointSelection::TagEditDone(DisplayDirector* director)
{
	HideTag(director);
}

bool PointSelection::IsTagEntryKey(string_slice key)
{
	return HasTagEditor() || (key == "\t" && !textNode->IsPreSpace());
}

bool PointSelection::OptionKeyDown(DisplayDirector* director)
{
	View* view = director->WindowView();
	return view && (view->CurModifiers() & Keys::optionModifier) != 0;
}

void PointSelection::Select(Selection* selection, DisplayDirector* director)
{
	if (selection)
		director->SetSelection(selection);
}

BPoint PointSelection::EmptyTextPoint()
{
	// An empty text has no glyph to measure, so the walk goes back through earlier siblings, and
	// up when there are none, until it meets a glyph or leaves the inline content.
	BPoint origin = BlockOrigin(textNode);
	DisplayNode* node = textNode;
	while (true) {
		DisplayNode* next = node->PreviousSibling();
		bool wentUp = !next;
		if (wentUp)
			next = node->Parent();
		if (!next || !next->AsInlineableDisplayNode() || next->GetDisplayType() == DisplayType::Block)
			break;
		GlyphRef last = next->AsInlineableDisplayNode()->LastGlyph();
		// The last glyph of a parent may lie after this text, so it is used only when the step was
		// to a sibling. The caret goes to that glyph's right edge: x 40 and width 8 in a block at
		// 10 give 58.
		if (!wentUp && last.IsValid()) {
			Glyph* glyph = last.GetGlyph();
			return BPoint(origin.x + glyph->GetX() + glyph->Width(last.GetTextNode()->CurFont()),
			              origin.y + ascent + glyph->GetY());
		}
		node = next;
	}
	return BPoint(origin.x, origin.y + ascent);
}

// Moving

void PointSelection::SelectPastText(DisplayDirector* director)
{
	for (DisplayNode* node = textNode->NextNodeInDoc(); node; node = node->NextNodeInDoc()) {
		// Leaving the block: the caret stands before the next one.
		if (node->GetDisplayType() == DisplayType::Block) {
			if (BlockableDisplayNode* block = node->AsBlockableDisplayNode()) {
				if (BlockableDisplayNode* parent =
				        node->Parent() ? node->Parent()->AsBlockableDisplayNode() : nullptr) {
					Select(new BetweenBlocksSelection(parent, block), director);
					return;
				}
			}
		}
		if (Selection* selection = node->StartSelection()) {
			Select(selection, director);
			return;
		}
	}
}

void PointSelection::SelectBeforeText(DisplayDirector* director)
{
	for (DisplayNode* node = textNode->PrevNodeInDoc(); node; node = node->PrevNodeInDoc()) {
		// Leaving the block: the caret stands after the one before.
		if (node->GetDisplayType() == DisplayType::Block) {
			if (node->AsBlockableDisplayNode()) {
				if (BlockableDisplayNode* parent =
				        node->Parent() ? node->Parent()->AsBlockableDisplayNode() : nullptr) {
					DisplayNode* next = node->NextSibling();
					// The new caret is named by the block that follows it, so standing after this
					// node means before its next sibling, or null when it is the last child.
					Select(new BetweenBlocksSelection(parent, next ? next->AsBlockableDisplayNode() : nullptr),
					       director);
					return;
				}
			}
		}
		if (Selection* selection = node->EndSelection()) {
			Select(selection, director);
			return;
		}
	}
}

void PointSelection::SelectPastWord(Glyph* glyph, DisplayDirector* director)
{
	Glyph* after = textNode->GlyphAfter(glyph);
	// The cast also yields null when there is no glyph after, so the end of the text takes the
	// second branch with a null neighbour.
	if (Space* space = dynamic_cast<Space*>(after))
		Select(new BetweenWordsSelection(textNode, space), director);
	else
		Select(new BetweenGlyphsSelection(textNode, glyph, after, true), director);
}

void PointSelection::SelectBeforeWord(Glyph* glyph, DisplayDirector* director)
{
	Glyph* before = textNode->GlyphBefore(glyph);
	if (Space* space = dynamic_cast<Space*>(before))
		Select(new BetweenWordsSelection(textNode, space), director);
	else
		Select(new BetweenGlyphsSelection(textNode, before, glyph, false), director);
}

// Return

void PointSelection::HandleReturn(unsigned long offset, DisplayDirector* director)
{
	Text* text = textNode->GetText();
	if (textNode->IsPreSpace()) {
		director->DoAction(new AddCharsAction("\n", text, (int) offset));
		return;
	}
	if (CompositeAction* edit = ParagraphBreak::Make(textNode, offset, EnclosingLeafBlockElement(), director))
		director->DoAction(edit);
}

// Where the caret is

// Text and boxes that the stylesheet puts in (a list item's bullet, a
// label) with none of the document's own content inside: they are shown,
// but the caret never stands in them, so they do not count as what a
// block starts or ends with.
static bool IsGeneratedOnly(DisplayNode* node)
{
	// An entity reference counts as content even when its display node is disposable. A single
	// descendant that is not generated makes the whole subtree count.
	if (!node->IsDisposable() || dynamic_cast<EntityReferenceDisplayNode*>(node))
		return false;
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling()) {
		if (!IsGeneratedOnly(child))
			return false;
	}
	return true;
}

bool PointSelection::IsInFirstTextOfBlock()
{
	// Looks at earlier siblings on each level up to the block, so in "a" followed by an inline
	// element holding "b", the caret in "b" fails one level up. The block test comes first, which
	// keeps the block's own siblings out. The caret's offset within the text plays no part.
	for (DisplayNode* node = textNode; node; node = node->Parent()) {
		if (node->GetDisplayType() == DisplayType::Block)
			return true;
		if (!dynamic_cast<CompositeDisplayNode*>(node->Parent()))
			continue;
		for (DisplayNode* before = node->PreviousSibling(); before; before = before->PreviousSibling()) {
			if (!IsGeneratedOnly(before))
				return false;
		}
	}
	return true;
}

bool PointSelection::IsInLastTextOfBlock()
{
	// The mirror of IsInFirstTextOfBlock, looking at later siblings.
	for (DisplayNode* node = textNode; node; node = node->Parent()) {
		if (node->GetDisplayType() == DisplayType::Block)
			return true;
		if (!dynamic_cast<CompositeDisplayNode*>(node->Parent()))
			continue;
		for (DisplayNode* after = node->NextSibling(); after; after = after->NextSibling()) {
			if (!IsGeneratedOnly(after))
				return false;
		}
	}
	return true;
}

Element* PointSelection::EnclosingLeafBlockElement()
{
	BlockableDisplayNode* block = textNode->EnclosingLeafBlock();
	// The leaf block need not belong to an element, so the nearest element display node above it
	// is taken.
	for (DisplayNode* node = block; node; node = node->Parent()) {
		if (ElementDisplayNode* element = dynamic_cast<ElementDisplayNode*>(node))
			return element->GetElement();
	}
	// A root element shown inline leaves the document itself as the leaf
	// block: what it holds is the root element, the outermost one above
	// the text.
	if (dynamic_cast<DocumentDisplayNode*>(block)) {
		Element* root = nullptr;
		// Each element found replaces the one before, so the outermost remains.
		for (Node* node = textNode->GetText()->ParentNode(); node; node = node->ParentNode()) {
			if (node->NodeType() == NodeType::Element)
				root = static_cast<Element*>(node);
		}
		if (root)
			return root;
	}
	throw InternalException("CharacterSelection::EnclosingLeafBlockElement: there wasn't one.");
}

void PointSelection::PasteXML(const PastedXML& xml, DisplayDirector* director)
{
	unsigned long offset = CaretOffset();
	// An offset equal to the length is valid: the caret stands at the end of the text.
	if (offset > textNode->GetText()->Length())
		throw InternalException("PointSelection::PasteXML: couldn't get glyph offset.");
	// A false result means the document is unchanged, so the base class can still handle the paste
	// from the start.
	if (!xml.PasteAtCaret(director, textNode->GetText(), offset, false))
		Selection::PasteXML(xml, director);
}
