#include "GlyphsMover.h"

#include "actions/CompositeAction.h"
#include "actions/CopyCharsAction.h"
#include "actions/CopyNodesAction.h"
#include "actions/DeleteCharsAction.h"
#include "actions/InsertSpaceAction.h"
#include "actions/MoveCharsAction.h"
#include "actions/MoveNodesAction.h"
#include "actions/RestoreSelectionAction.h"
#include "actions/SelectGlyphsAction.h"
#include "actions/SplitTextAction.h"
#include "display/ElementDisplayNode.h"
#include "display/Glyph.h"
#include "display/TextDisplayNode.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

static constexpr unsigned short textNodeType = 3;

// The glyph beside one in its text, as a reference (invalid when none).
static GlyphRef Before(const GlyphRef& glyph)
{
	return GlyphRef(glyph.GetTextNode(), glyph.GetTextNode()->GlyphBefore(glyph.GetGlyph()));
}

static GlyphRef After(const GlyphRef& glyph)
{
	return GlyphRef(glyph.GetTextNode(), glyph.GetTextNode()->GlyphAfter(glyph.GetGlyph()));
}

// The child of the ancestor that holds the node (the node itself when it
// is one); null when the node is not below the ancestor.
static Node* ChildHolding(Node* ancestor, Node* node)
{
	while (node && node->ParentNode() != ancestor)
		node = node->ParentNode();
	return node;
}

// The glyphs just before and just after a node within its leaf block,
// across the inline nodes around it; invalid at the block's edges.
static GlyphRef LastGlyphIn(DisplayNode* node)
{
	if (auto* text = dynamic_cast<TextDisplayNode*>(node))
		return text->Glyphs().empty() ? GlyphRef() : GlyphRef(text, text->Glyphs().back());
	for (DisplayNode* child = node->LastChild(); child; child = child->PreviousSibling()) {
		if (GlyphRef glyph = LastGlyphIn(child); glyph.IsValid())
			return glyph;
	}
	return GlyphRef();
}

static GlyphRef FirstGlyphIn(DisplayNode* node)
{
	if (auto* text = dynamic_cast<TextDisplayNode*>(node))
		return text->Glyphs().empty() ? GlyphRef() : GlyphRef(text, text->Glyphs().front());
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling()) {
		if (GlyphRef glyph = FirstGlyphIn(child); glyph.IsValid())
			return glyph;
	}
	return GlyphRef();
}

static GlyphRef GlyphBeforeNode(DisplayNode* node)
{
	for (; node && node->Parent() && !node->IsLeafBlock(); node = node->Parent()) {
		for (DisplayNode* sibling = node->PreviousSibling(); sibling; sibling = sibling->PreviousSibling()) {
			if (GlyphRef glyph = LastGlyphIn(sibling); glyph.IsValid())
				return glyph;
		}
	}
	return GlyphRef();
}

static GlyphRef GlyphAfterNode(DisplayNode* node)
{
	for (; node && node->Parent() && !node->IsLeafBlock(); node = node->Parent()) {
		for (DisplayNode* sibling = node->NextSibling(); sibling; sibling = sibling->NextSibling()) {
			if (GlyphRef glyph = FirstGlyphIn(sibling); glyph.IsValid())
				return glyph;
		}
	}
	return GlyphRef();
}

// Whether a word stands before (after) the glyph's place in its block: a
// space is wanted on that side. An invalid reference stands for the edge
// of the given text.
static bool WordBefore(const GlyphRef& glyph, TextDisplayNode* text)
{
	Glyph* before = glyph.IsValid() ? glyph.GetTextNode()->GlyphBefore(glyph.GetGlyph()) : nullptr;
	if (!before)
		before = GlyphBeforeNode(text).GetGlyph();
	return before && !before->IsWhitespace();
}

static bool WordAfter(const GlyphRef& glyph, TextDisplayNode* text)
{
	Glyph* after = glyph.IsValid() ? glyph.GetTextNode()->GlyphAfter(glyph.GetGlyph()) : nullptr;
	if (!after)
		after = GlyphAfterNode(text).GetGlyph();
	return after && !after->IsWhitespace();
}

GlyphsMover::GlyphsMover(GlyphRef first, GlyphRef last, GlyphRef destBeforeRef, GlyphRef destSpaceRef,
                         GlyphRef destAfterRef, bool copy)
	: copy(copy)
{
	if (useAssertions && (!first.IsValid() || !last.IsValid()))
		throw InternalException("GlyphsMover ctor: the dragged glyphs are not there.");
	TextDisplayNode* firstNodeShown = first.GetTextNode();
	TextDisplayNode* lastNodeShown = last.GetTextNode();
	DisplayNode* ancestor = first.CommonAncestorWith(last);
	bool firstDirect = firstNodeShown->Parent() == ancestor;
	bool lastDirect = lastNodeShown->Parent() == ancestor;
	sameText = firstNodeShown == lastNodeShown;
	Text* firstText = firstNodeShown->GetText();
	Text* lastText = lastNodeShown->GetText();
	moveNodes = !(firstDirect && lastDirect && firstText->NextSibling() == lastText);
	if (sameText) {
		firstDirect = lastDirect = true;
		moveNodes = false;
	}

	// The source's neighbours.
	GlyphRef before = Before(first);
	GlyphRef after = After(last);
	bool spaceBefore = before.IsValid() && before.GetGlyph()->IsWhitespace();
	bool spaceAfter = after.IsValid() && after.GetGlyph()->IsWhitespace();
	if (spaceBefore)
		srcSpaceBefore.Set(before);
	if (spaceAfter)
		srcSpaceAfter.Set(after);

	// The source's characters.
	if (sameText)
		srcFirstText.Set(first, last);
	else {
		if (firstDirect)
			srcFirstText.Set(firstText, (unsigned long) first.StartOffset(),
			                 firstText->Length() - (unsigned long) first.StartOffset());
		if (lastDirect)
			srcLastText.Set(lastText, 0, (unsigned long) last.EndOffset());
	}

	// What becomes of the spaces around the source.
	if (copy)
		keepSpaceBefore = keepSpaceAfter = true;
	else {
		bool binds = (before.IsValid() && before.GetGlyph()->ShouldBindAfter()) ||
		             (after.IsValid() && after.GetGlyph()->ShouldBindBefore());
		if (!binds) {
			// A space left at the start or the end of the block's text
			// would separate nothing.
			if (spaceBefore && spaceAfter)
				keepSpaceAfter = true;
			else if (spaceBefore)
				keepSpaceBefore = WordAfter(last, lastNodeShown);
			else if (spaceAfter)
				keepSpaceAfter = WordBefore(first, firstNodeShown);
			else
				insertSourceSpace = true;
		}
	}

	if (srcLastText.IsValid() && srcFirstText.IsJustBefore(srcLastText)) {
		srcFirstText.Append(srcLastText);
		srcLastText.Clear();
	}

	ConfigureDest(spaceBefore ? before : GlyphRef(), first, last, spaceAfter ? after : GlyphRef(), destBeforeRef,
	              destSpaceRef, destAfterRef);

	if (moveNodes) {
		auto* element = dynamic_cast<ElementDisplayNode*>(ancestor);
		if (!element)
			throw InternalException("BetweenGlyphsDestination::MoveActionWithElements: ancestor isn't an element.");
		Element* parent = element->GetElement();
		firstNode = ChildHolding(parent, firstText);
		lastNode = ChildHolding(parent, lastText);
		if (!firstNode || !lastNode)
			throw InternalException("GlyphsMover ctor: the dragged texts are not in their ancestor's element.");
		if (firstDirect)
			firstNode = firstNode->NextSibling();
		if (lastDirect)
			lastNode = lastNode->PreviousSibling();
	}

	// A move onto the glyphs right at the source's edges leaves all as it is.
	Glyph* onto = destSpaceRef.GetGlyph();
	ontoItself = !copy && ((onto && (onto == before.GetGlyph() || onto == after.GetGlyph())) ||
	                       (destBeforeRef.GetGlyph() && destBeforeRef.GetGlyph() == last.GetGlyph()) ||
	                       (destAfterRef.GetGlyph() && destAfterRef.GetGlyph() == first.GetGlyph()));
	// A drop point within the dragged text itself (a line's end that the
	// search found beside it) has nowhere to put it, copied or moved.
	if (sameText) {
		int from = first.StartOffset();
		int to = last.EndOffset();
		auto within = [&](const GlyphRef& glyph, int low, int high) {
			return glyph.IsValid() && glyph.GetTextNode() == firstNodeShown && glyph.StartOffset() >= low &&
			       glyph.StartOffset() < high;
		};
		if (within(destSpaceRef, from, to) || within(destBeforeRef, from, last.StartOffset()) ||
		    within(destAfterRef, from + 1, to))
			ontoItself = true;
	}
}

GlyphsMover::GlyphsMover(ElementDisplayNode* element, GlyphRef destBeforeRef, GlyphRef destSpaceRef,
                         GlyphRef destAfterRef, bool copy)
	: copy(copy), keepSpaceBefore(true)
{
	if (useAssertions && !element)
		throw InternalException("GlyphsMover ctor: no element to move.");
	sameText = false;
	moveNodes = true;
	ConfigureDest(GlyphRef(), element->FirstSelectableGlyph(), element->LastSelectableGlyph(), GlyphRef(),
	              destBeforeRef, destSpaceRef, destAfterRef);
	firstNode = lastNode = element->GetElement();
	// With blanks on both sides the one after goes too, so that the
	// element's place is left with one; the glyph is in a text of its own
	// beside the element.
	GlyphRef before = GlyphBeforeNode(element);
	GlyphRef after = GlyphAfterNode(element);
	if (!copy && before.IsValid() && after.IsValid() && before.GetGlyph()->IsWhitespace() &&
	    after.GetGlyph()->IsWhitespace() && after.GetTextNode()->GetText()->ParentNode() == firstNode->ParentNode())
		srcSpaceAfter.Set(after);
	// Right beside itself, or onto a blank beside it, it stays.
	auto at = [](const GlyphRef& glyph, const GlyphRef& place) {
		return glyph.IsValid() && glyph.GetGlyph() == place.GetGlyph();
	};
	ontoItself = !copy && (at(destSpaceRef, before) || at(destSpaceRef, after) || at(destBeforeRef, before) ||
	                       at(destAfterRef, after));
}

void GlyphsMover::ConfigureDest(GlyphRef srcBefore, GlyphRef first, GlyphRef last, GlyphRef srcAfter, GlyphRef before,
                                GlyphRef space, GlyphRef after)
{
	bool leftBinds = (!srcBefore.IsValid() && first.IsValid() && first.GetGlyph()->ShouldBindBefore()) ||
	                 (before.IsValid() && before.GetGlyph()->ShouldBindAfter());
	bool rightBinds = (!srcAfter.IsValid() && last.IsValid() && last.GetGlyph()->ShouldBindAfter()) ||
	                  (after.IsValid() && after.GetGlyph()->ShouldBindBefore());
	// At the start or the end of the block's text no space is wanted.
	TextDisplayNode* destText = before.IsValid()  ? before.GetTextNode()
	                            : after.IsValid() ? after.GetTextNode()
	                                              : space.GetTextNode();
	if (!before.IsValid() && destText && !WordBefore(GlyphRef(), destText))
		leftBinds = true;
	if (!after.IsValid() && destText && !WordAfter(GlyphRef(), destText))
		rightBinds = true;

	if (before.IsValid())
		destBefore.Set(before);
	else if (after.IsValid())
		destBefore.Set(after.GetTextNode()->GetText(), (unsigned long) after.StartOffset(), 0);
	else if (space.IsValid())
		destBefore.Set(space.GetTextNode()->GetText(), (unsigned long) space.StartOffset(), 0);
	else
		throw InternalException("GlyphsMover::ConfigureDest: no glyph on either side of the drop point.");
	if (after.IsValid())
		destAfter.Set(after);

	auto spaceBeforeFromSource = [&] {
		if (srcBefore.IsValid())
			moveSpaceBefore = true;
		else
			insertSpaceBefore = true;
	};
	auto spaceAfterFromSource = [&] {
		if (srcAfter.IsValid())
			moveSpaceAfter = true;
		else
			insertSpaceAfter = true;
	};
	bool afterIsSpace = false;
	if (leftBinds && rightBinds) {
		// Glued to both neighbours: the space between them goes.
		if (space.IsValid())
			destSpace.Set(space);
	}
	else {
		if (!leftBinds) {
			// The text goes right after the space, or gets a space before it.
			if (space.IsValid())
				destBefore.Set(space);
			else
				spaceBeforeFromSource();
		}
		if (!rightBinds) {
			if (leftBinds && space.IsValid()) {
				// The text goes right before the space.
				destAfter.Set(space);
				afterIsSpace = true;
			}
			else
				spaceAfterFromSource();
		}
	}
	// Without a glyph after the drop point the tail starts where the text
	// goes in: after the space the text follows, when it follows one.
	if (!after.IsValid() && !afterIsSpace)
		destAfter.Set(destBefore.GetText(), destBefore.EndOffset(), 0);
}

void GlyphsMover::Inserted(Text* text, unsigned long offset, unsigned long count)
{
	for (TextSpan* span : {&srcSpaceBefore, &srcFirstText, &srcLastText, &srcSpaceAfter, &destBefore, &destSpace,
	                       &destAfter, &selStart, &selEnd})
		span->AdjustForInsert(text, offset, count);
}

void GlyphsMover::Deleted(Text* text, unsigned long offset, unsigned long count)
{
	for (TextSpan* span : {&srcSpaceBefore, &srcFirstText, &srcLastText, &srcSpaceAfter, &destBefore, &destSpace,
	                       &destAfter, &selStart, &selEnd})
		span->AdjustForDelete(text, offset, count);
}

void GlyphsMover::CarryChars(CompositeAction* composite, TextSpan& span, bool copyThem, Text* dest,
                             unsigned long offset)
{
	unsigned long count = span.Length();
	if (copyThem) {
		composite->AddAction(new CopyCharsAction(span.GetText(), span.Start(), count, dest, offset));
		Inserted(dest, offset, count);
		return;
	}
	composite->AddAction(
		new MoveCharsAction(span.GetText(), span.Start(), count, dest, offset, 0, false, false, false));
	// The run goes in first, then comes out where the insertion left it.
	Inserted(dest, offset, count);
	Deleted(span.GetText(), span.Start(), count);
}

void GlyphsMover::AddSpace(CompositeAction* composite, Text* text, unsigned long offset)
{
	auto* insert = new InsertSpaceAction(text, offset);
	composite->AddAction(insert);
	Inserted(text, offset, insert->SpaceLength());
}

void GlyphsMover::AddDelete(CompositeAction* composite, TextSpan& span)
{
	Text* text = span.GetText();
	unsigned long offset = span.Start();
	unsigned long count = span.Length();
	composite->AddAction(new DeleteCharsAction(text, offset, count));
	Deleted(text, offset, count);
}

Action* GlyphsMover::MakeAction()
{
	if (ontoItself)
		return nullptr;
	auto* composite = new CompositeAction();
	try {
		composite->AddAction(new RestoreSelectionAction(nullptr));
		Node* nodesParent = destAfter.GetText()->ParentNode();
		Node* nodesBefore = destAfter.GetText()->NextSibling();

		if (!destSpace.IsEmpty())
			AddDelete(composite, destSpace);

		if (!sameText && destBefore.GetText() == destAfter.GetText()) {
			Text* text = destBefore.GetText();
			unsigned long at = destBefore.EndOffset();
			auto* split = new SplitTextAction(text, at);
			composite->AddAction(split);
			Text* newText = split->GetNewText();
			destAfter.Set(newText, 0, 0);
			nodesBefore = newText;
			// The source parts after the cut now stand in the new text.
			for (TextSpan* span : {&srcSpaceBefore, &srcFirstText, &srcLastText, &srcSpaceAfter}) {
				if (span->GetText() == text && span->Start() >= at)
					span->Set(newText, span->Start() - at, span->Length());
			}
		}

		if (moveSpaceBefore || insertSpaceBefore) {
			Text* text = destBefore.GetText();
			unsigned long at = destBefore.EndOffset();
			unsigned long added = 1;
			// An empty span at the point moves past what goes in there; the
			// end of a glyph's span stays before it.
			bool atGlyph = !destBefore.IsEmpty();
			if (moveSpaceBefore) {
				added = srcSpaceBefore.Length();
				CarryChars(composite, srcSpaceBefore, keepSpaceBefore, text, at);
			}
			else
				AddSpace(composite, text, at);
			// The dropped text goes after the new space.
			if (atGlyph)
				destBefore.Set(text, destBefore.Start(), destBefore.Length() + added);
		}
		if (!keepSpaceBefore && !moveSpaceBefore && !srcSpaceBefore.IsEmpty())
			AddDelete(composite, srcSpaceBefore);

		Text* startText = destBefore.GetText();
		unsigned long startAt = destBefore.EndOffset();
		if (!srcFirstText.IsEmpty()) {
			// Its first byte marks where the dropped text starts.
			unsigned long count = srcFirstText.Length();
			TextSpan& carried = srcFirstText;
			if (copy) {
				composite->AddAction(
					new CopyCharsAction(carried.GetText(), carried.Start(), count, startText, startAt));
				Inserted(startText, startAt, count);
				selStart.Set(startText, startAt, 1);
			}
			else {
				composite->AddAction(new MoveCharsAction(carried.GetText(), carried.Start(), count, startText, startAt,
				                                         0, false, false, false));
				Inserted(startText, startAt, count);
				selStart.Set(startText, startAt, 1);
				Deleted(carried.GetText(), carried.Start(), count);
			}
		}
		if (!srcLastText.IsEmpty())
			CarryChars(composite, srcLastText, copy, destAfter.GetText(), destAfter.Start());
		// The last byte dropped stands right before the destination's tail.
		if (destAfter.Start() > 0)
			selEnd.Set(destAfter.GetText(), destAfter.Start() - 1, 1);

		if (moveSpaceAfter)
			CarryChars(composite, srcSpaceAfter, keepSpaceAfter, destAfter.GetText(), destAfter.Start());
		else if (insertSpaceAfter)
			AddSpace(composite, destAfter.GetText(), destAfter.Start());
		if (!keepSpaceAfter && !moveSpaceAfter && !srcSpaceAfter.IsEmpty())
			AddDelete(composite, srcSpaceAfter);

		if (insertSourceSpace) {
			if (srcLastText.IsValid())
				AddSpace(composite, srcLastText.GetText(), srcLastText.Start());
			else if (srcFirstText.IsValid())
				AddSpace(composite, srcFirstText.GetText(), srcFirstText.EndOffset());
			else
				throw InternalException(
					"GlyphsMover::MakeAction: Sorry, no adding source space where there's no Text yet.");
		}

		Node* newFirst = firstNode;
		Node* newLast = lastNode;
		if (moveNodes) {
			if (copy) {
				auto* copied = new CopyNodesAction(firstNode, lastNode, nodesParent, nodesBefore);
				composite->AddAction(copied);
				newFirst = copied->FirstNode();
				newLast = copied->LastNode();
			}
			else
				composite->AddAction(new MoveNodesAction(firstNode, lastNode, nodesParent, nodesBefore));
		}

		// The dropped content ends up selected; moved nodes without any
		// text of their own (an empty element) leave nothing to select.
		Text* selectFrom = selStart.GetText();
		unsigned long selectFromAt = selStart.Start();
		if (!srcFirstText.IsValid()) {
			if (!moveNodes)
				throw InternalException("GlyphsMover::MakeAction: no first text.");
			selectFrom = FirstTextIn(newFirst);
			selectFromAt = 0;
		}
		Text* selectTo = selEnd.GetText();
		unsigned long selectToAt = selEnd.Start();
		if (!selEnd.IsValid()) {
			if (!moveNodes)
				throw InternalException("GlyphsMover::MakeAction: no end text.");
			selectTo = LastTextIn(newLast);
			selectToAt = selectTo && selectTo->Length() > 0 ? selectTo->Length() - 1 : 0;
		}
		if (selectFrom && selectTo)
			composite->AddAction(new SelectGlyphsAction(selectFrom, selectFromAt, selectTo, selectToAt));
	}
	catch (...) {
		delete composite;
		throw;
	}
	return composite;
}

Text* GlyphsMover::FirstTextIn(Node* node)
{
	for (Node* child = node ? node->FirstChild() : nullptr; child; child = child->NextSibling()) {
		if (child->NodeType() == textNodeType)
			return static_cast<Text*>(child);
		if (Text* text = FirstTextIn(child))
			return text;
	}
	return nullptr;
}

Text* GlyphsMover::LastTextIn(Node* node)
{
	for (Node* child = node ? node->LastChild() : nullptr; child; child = child->PreviousSibling()) {
		if (child->NodeType() == textNodeType)
			return static_cast<Text*>(child);
		if (Text* text = LastTextIn(child))
			return text;
	}
	return nullptr;
}
