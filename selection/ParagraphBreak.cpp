/*
 * Plans a paragraph break at an offset in a text, as one composite of editing steps. AddSteps may
 * first wrap loose text in a block, then picks the element to cut and the place of the cut. It
 * ends with a split, a new block or both, or with a move into the next container if the element
 * may occur only once. Steps are planned against the tree as it stands, so ParentOf and IsLastIn
 * answer as if the wrapping were already done. Make returns null when no break is possible.
 */
#include "ParagraphBreak.h"

#include "actions/AddCharsAction.h"
#include "actions/CompositeAction.h"
#include "actions/DeleteCharsAction.h"
#include "actions/MoveNodesAction.h"
#include "actions/NewElementAction.h"
#include "actions/NewLeafBlockAction.h"
#include "actions/NewTextAction.h"
#include "actions/RestoreSelectionAction.h"
#include "actions/SelectPointAction.h"
#include "actions/SplitElementAction.h"
#include "actions/SplitTextAction.h"
#include "app/DisplayDirector.h"
#include "display/DisplayNode.h"
#include "display/GeneratedLeafBlock.h"
#include "display/TextDisplayNode.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "style/EditStylesheet.h"

#include <memory>

[[maybe_unused]] static constexpr bool useAssertions = true;

static bool IsText(Node* node)
{
	return node->NodeType() == NodeType::Text || node->NodeType() == NodeType::CDATASection;
}

static bool IsBlankText(Node* node)
{
	return IsText(node) && static_cast<Text*>(node)->IsIgnorableWhitespace();
}

CompositeAction* ParagraphBreak::Make(TextDisplayNode* textNode, unsigned long offset, Element* leaf,
                                      DisplayDirector* director)
{
	ParagraphBreak paragraphBreak(textNode, offset, leaf, director);
	auto composite = std::make_unique<CompositeAction>();
	composite->AddAction(new RestoreSelectionAction(nullptr));
	// Steps such as the wrapping may have been added before the refusal; the unique_ptr discards
	// them along with the composite.
	if (!paragraphBreak.AddSteps(composite.get()))
		return nullptr;
	return composite.release();
}

ParagraphBreak::ParagraphBreak(TextDisplayNode* textNode, unsigned long offset, Element* leaf,
                               DisplayDirector* director)
	: textNode(textNode), text(textNode->GetText()), offset(offset), leaf(leaf), director(director),
	  rules(director->GetStylesheet())
{
}

bool ParagraphBreak::AddSteps(CompositeAction* composite)
{
	String textBlock = rules.TextBlock(leaf);
	bool loose = dynamic_cast<GeneratedLeafBlock*>(textNode->EnclosingLeafBlock()) != nullptr;
	Node *first = nullptr, *last = nullptr;
	if (!textBlock.empty() && (loose || rules.OccursOnce(leaf)) && LooseRun(&first, &last)) {
		auto* wrap = new NewElementAction(textBlock, leaf, first);
		composite->AddAction(wrap);
		composite->AddAction(new MoveNodesAction(first, last, wrap->GetNewElement(), nullptr));
		// From here on the new wrapper is the leaf to cut, and container remembers the element it
		// goes into.
		container = leaf;
		wrapped = wrap->GetNewElement();
		runLast = last;
		leaf = wrapped;
	}

	// The stylesheet may name a tag for the new block of the paragraph or
	// of an ancestor: then that element is the one cut.
	String specialTag;
	EditStylesheet* stylesheet = director->GetStylesheet();
	// The search starts at the leaf itself and the nearest element with the property wins.
	for (Node* node = leaf; node && stylesheet; node = ParentOf(node)) {
		Element* element = dynamic_cast<Element*>(node);
		if (!element)
			continue;
		String tag = stylesheet->PropertyForElement("special-split", element->TagName());
		if (!tag.empty()) {
			leaf = element;
			specialTag = tag;
			break;
		}
	}
	// Text right in the root element: a document has one root, which can
	// be neither cut in two nor given a sibling.
	if (!dynamic_cast<Element*>(ParentOf(leaf)))
		return false;

	// At the end of bold text that closes a paragraph, splitAt climbs from the text to the bold
	// element and on to the paragraph, so nothing is cut. If plain text follows the bold element,
	// the climb stops there and the paragraph is cut after it.
	Node* splitAt = text;
	bool inMiddle = offset < text->Length();
	if (!inMiddle) {
		// At the end of the text: split after the outermost node that ends
		// here, the element cut itself at its very end (cutting it there
		// would leave an empty copy of it behind).
		while (splitAt != leaf && IsLastIn(splitAt) && ParentOf(splitAt))
			splitAt = ParentOf(splitAt);
	}
	// A special tag asks for a new block even where the element is cut as well.
	bool newBlock = splitAt == leaf || !specialTag.empty();
	String newTag = specialTag;
	if (newBlock && newTag.empty())
		newTag = rules.FollowingBlock(leaf);

	// An element that may occur once can't be cut in two, so the caret moves on to another
	// container instead.
	if (rules.OccursOnce(leaf))
		return AddMoveOn(composite, splitAt);
	// An empty newTag is checked as the leaf's own tag; a plain cut passes no tag and has just the
	// cut elements checked.
	if (DoublesOnce(splitAt, newBlock ? (newTag.empty() ? leaf->TagName() : newTag) : String()))
		return false;
	if (inMiddle)
		composite->AddAction(new SplitTextAction(text, offset));
	if (splitAt != leaf)
		composite->AddAction(new SplitElementAction(leaf, splitAt));
	if (newBlock)
		composite->AddAction(new NewLeafBlockAction(leaf, newTag));
	return true;
}

bool ParagraphBreak::AddMoveOn(CompositeAction* composite, Node* splitAt)
{
	Element* destination = NextContainer();
	if (!destination)
		return false;
	// What follows the caret goes along when it stands in the element
	// itself; inside an inline element it would have to be cut first.
	if (splitAt != leaf && text->ParentNode() != leaf)
		return false;
	String blockTag = rules.TextBlock(destination);
	Element* block = EmptyFirstBlock(destination, blockTag);
	// An empty block already waiting there is used, so that no second one is put in front of it.
	if (!block) {
		auto* made = new NewElementAction(blockTag, destination, destination->FirstChild());
		composite->AddAction(made);
		block = made->GetNewElement();
	}
	auto* newText = new NewTextAction(text->OwnerDocument());
	composite->AddAction(newText);
	composite->AddAction(new MoveNodesAction(newText->GetText(), newText->GetText(), block, nullptr));
	if (offset < text->Length()) {
		String data = text->Data();
		string_slice whole = data;
		string_slice tail(whole.begin() + offset, whole.end());
		// For "abcdef" with offset 4, the last 2 characters are deleted here and "ef" is put at
		// the start of the new text.
		composite->AddAction(new DeleteCharsAction(text, offset, text->Length() - offset));
		composite->AddAction(new AddCharsAction(tail, newText->GetText(), 0));
	}
	// The earlier test ensures that the text is a direct child of the leaf here, so its next
	// sibling and the leaf's last child bound one run. It is appended after the new text, which
	// keeps the reading order.
	if (splitAt != leaf && text->NextSibling())
		composite->AddAction(new MoveNodesAction(text->NextSibling(), leaf->LastChild(), block, nullptr));
	composite->AddAction(new SelectPointAction(newText->GetText(), 0));
	return true;
}

// Finds the children of the leaf around the text that belong in one block. The run spreads both
// ways to the nearest shown blocks, then shrinks to inline content. It can't shrink past the child
// that holds the text, so it is never empty.
bool ParagraphBreak::LooseRun(Node** first, Node** last)
{
	Node* inner = text;
	while (inner && inner->ParentNode() != leaf)
		inner = inner->ParentNode();
	if (!inner)
		return false;
	Node* start = inner;
	Node* end = inner;
	while (start->PreviousSibling() && !IsShownBlock(start->PreviousSibling()))
		start = start->PreviousSibling();
	while (end->NextSibling() && !IsShownBlock(end->NextSibling()))
		end = end->NextSibling();
	// Whitespace, comments and hidden elements at the ends stay between
	// the blocks.
	while (start != inner && !IsInlineContent(start))
		start = start->NextSibling();
	while (end != inner && !IsInlineContent(end))
		end = end->PreviousSibling();
	*first = start;
	*last = end;
	return true;
}

bool ParagraphBreak::IsShownBlock(Node* node)
{
	if (node->NodeType() != NodeType::Element || rules.IsHidden(node))
		return false;
	// An element without a display node counts as no block, so it doesn't end a run.
	DisplayNode* display = director->DisplayNodeFor(node, false);
	return display && display->GetDisplayType() == DisplayType::Block;
}

bool ParagraphBreak::IsInlineContent(Node* node)
{
	if (IsText(node))
		return !IsBlankText(node);
	if (node->NodeType() == NodeType::EntityReference)
		return true;
	// Shown block elements pass too: LooseRun has already stopped at them, and EmptyFirstBlock
	// needs them to be found.
	return node->NodeType() == NodeType::Element && !rules.IsHidden(node);
}

Node* ParagraphBreak::ParentOf(Node* node)
{
	if (wrapped && node == wrapped)
		return container;
	// Holds for nodes of the run, such as the text and what encloses it; a child of the container
	// outside the run would get the wrapper as well.
	if (wrapped && node->ParentNode() == container)
		return wrapped;
	return node->ParentNode();
}

bool ParagraphBreak::IsLastIn(Node* node)
{
	// What follows the run's last node stays outside the wrapper, so that node counts as last
	// despite its sibling.
	return node == runLast || !node->NextSibling();
}

bool ParagraphBreak::DoublesOnce(Node* splitAt, string_slice newTag)
{
	if (!newTag.empty() && rules.OccursOnce(newTag))
		return true;
	if (splitAt == leaf)
		return false;
	// Each element from the cut up to and including the leaf would be there twice after the split,
	// so one that may occur once forbids it.
	for (Node* node = ParentOf(splitAt); node; node = ParentOf(node)) {
		if (rules.OccursOnce(node))
			return true;
		if (node == leaf)
			break;
	}
	return false;
}

Element* ParagraphBreak::NextContainer()
{
	for (Node* node = leaf; node; node = node->ParentNode()) {
		// Later siblings of the leaf are tried first, then those of each ancestor; the search
		// doesn't look inside them.
		for (Node* sibling = node->NextSibling(); sibling; sibling = sibling->NextSibling()) {
			if (sibling->NodeType() == NodeType::Element && !rules.IsHidden(sibling) &&
			    !rules.TextBlock(static_cast<Element*>(sibling)).empty())
				return static_cast<Element*>(sibling);
		}
	}
	return nullptr;
}

Element* ParagraphBreak::EmptyFirstBlock(Element* destination, string_slice tag)
{
	// Past what is not shown: whitespace between blocks, comments, hidden
	// elements.
	Node* child = destination->FirstChild();
	while (child && !IsInlineContent(child))
		child = child->NextSibling();
	if (!child || child->NodeType() != NodeType::Element)
		return nullptr;
	auto* element = static_cast<Element*>(child);
	if (string_slice(element->TagName()) != tag)
		return nullptr;
	for (Node* inside = element->FirstChild(); inside; inside = inside->NextSibling()) {
		// Even a comment makes the block count as filled.
		if (!IsBlankText(inside))
			return nullptr;
	}
	return element;
}
