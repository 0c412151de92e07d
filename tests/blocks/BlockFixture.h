/*
 * Lets a test open a document, pick blocks by tag and position, select them and compare the result
 * as a string. Show builds a director for the XML, Find walks the DOM to an element, and Block
 * turns that into the display node which the selection classes take. Describe goes the other way,
 * from a selection back to text. The helpers work on the one director in keys, so nodes and
 * selections obtained before another Show belong to the earlier tree.
 */
#pragma once

#include "display/ElementDisplayNode.h"
#include "display/GeneratedLeafBlock.h"
#include "dom/DOMUtils.h"
#include "selection/BetweenBlocksSelection.h"
#include "selection/BlockElementSelection.h"
#include "selection/BlocksSelection.h"
#include "selection/EmptyPlaceholderSelection.h"
#include "selection/InlineElementSelection.h"
#include "tests/carets/CaretFixture.h"
#include "tests/carets/TreeChecks.h"

#include <string>

// Block selections on documents in the fixed test font, keyed as the
// window would. Blocks are named by tag and text, e.g. "p(b)", so that a
// selection reads as what the user sees selected.
class BlockTest : public CaretTest {
protected:
	static constexpr const char* blockStyles =
		"<element name='doc' display='block'/>"
		"<element name='p' display='block' margin-top='10px' margin-bottom='10px'/>"
		"<element name='h' display='block'/>"
		"<element name='sec' display='block' margin-left='20px'/>"
		"<element name='em' display='inline'/>"
		"<element name='note' display='inline' placeholder-text='(note)'/>"
		"<element name='head' display='block' occurs='once'/>";

	// The old director was given a raw stylesheet pointer, so it is dropped before UseFixedFont
	// gets the new styles.
	void Show(const std::string& xml, int layoutWidth = 400)
	{
		width = layoutWidth;
		keys.reset();
		UseFixedFont(blockStyles);
		OpenKeys(xml, width);
	}
	// TreeDifference lays out its fresh tree at this width. Show sets it, but the inherited Open
	// does not.
	int width = 400;

	static std::string Str(const String& text) { return std::string(text.data(), text.length()); }

	// The n-th element of that tag, in document order.
	Element* Find(const char* tag, int n = 0) { return Find(Doc()->DocumentElement(), tag, n); }

	ElementDisplayNode* Block(const char* tag, int n = 0)
	{
		return dynamic_cast<ElementDisplayNode*>(keys->DisplayNodeFor(Find(tag, n), false));
	}

	void Select(Selection* selection)
	{
		keys->SetSelection(selection);
		keys->ClearDeletedSelections();
	}
	void SelectBlock(const char* tag, int n = 0) { Select(new BlockElementSelection(Block(tag, n))); }
	// Each index counts from 0 within its own tag: "p", 1, "h", 0 runs from the second p to the
	// first h.
	void SelectRun(const char* firstTag, int first, const char* lastTag, int last)
	{
		Select(new BlocksSelection(Block(firstTag, first), Block(lastTag, last)));
	}

	static std::string Name(DisplayNode* block)
	{
		if (!block)
			return "";
		if (auto* element = dynamic_cast<ElementDisplayNode*>(block))
			return Str(element->GetElement()->TagName()) + "(" + Str(DOMUtils::NodeContents(element->GetElement())) +
			       ")";
		return "~";
	}

	static std::string Describe(Selection* selection)
	{
		if (auto* run = dynamic_cast<BlocksSelection*>(selection))
			return "run " + Name(run->FirstNode()) + ".." + Name(run->LastNode());
		if (auto* element = dynamic_cast<BlockElementSelection*>(selection))
			return "element " + Name(element->GetDisplayNode());
		if (auto* element = dynamic_cast<InlineElementSelection*>(selection))
			return "inline <" + Str(element->GetElement()->TagName()) + ">";
		if (auto* caret = dynamic_cast<BetweenBlocksSelection*>(selection)) {
			DisplayNode* before = caret->BeforeBlock();
			// A null BeforeBlock means the caret stands after the last block, so the parent's last
			// child is the one above it. Name then leaves the right side of the bar empty.
			DisplayNode* previous = before ? before->PreviousSibling() : caret->ParentBlock()->LastChild();
			return "between " + Name(previous) + "|" + Name(before) + " in " + Name(caret->ParentBlock());
		}
		return CaretText(selection);
	}

	// The current selection as text.
	std::string Selected() { return Describe(keys->GetSelection()); }
	// A new selection that the caller owned, as text; it is destroyed.
	static std::string DescribeOwned(Selection* selection)
	{
		// Held until the return, so the text is built before the selection is destroyed.
		std::unique_ptr<Selection> owned(selection);
		return Describe(selection);
	}

	// The shown tree against the one a fresh build of the document gives.
	std::string TreeDifference()
	{
		return TreeChecks::FirstDifference(Dump(), TreeChecks::FreshDump(Doc(), stylesheet.get(), width));
	}

	// Only asks the tree; the director's current selection stays as it was.
	std::string ClickSelects(int x, int y)
	{
		FindSelectionContext context(x, y);
		return DescribeOwned(Tree()->BlockFindSelection(&context));
	}

private:
	static Element* Find(Element* element, const char* tag, int& n)
	{
		// An element is tested before its children, and n is shared by the whole recursion,
		// dropping only on a tag match. For n = 1 in "<doc><p>a</p><p>b</p></doc>", the first p
		// lowers it to 0 and the second is returned.
		if (element->TagName() == tag && n-- == 0)
			return element;
		for (Node* child = element->FirstChild(); child; child = child->NextSibling()) {
			if (child->NodeType() != NodeType::Element)
				continue;
			if (Element* found = Find(static_cast<Element*>(child), tag, n))
				return found;
		}
		return nullptr;
	}
};
