#include "GlyphsSelection.h"

#include "CaretKeys.h"
#include "GlyphLoc.h"
#include "GlyphsHilite.h"
#include "PastedXML.h"
#include "ShownText.h"
#include "actions/AddCharsAction.h"
#include "actions/CompositeAction.h"
#include "actions/DeleteCharsAction.h"
#include "actions/EncloseTextAction.h"
#include "actions/MoveNodesAction.h"
#include "actions/NewTextAction.h"
#include "actions/RemoveNodesAction.h"
#include "actions/RestoreGlyphsSelectionAction.h"
#include "actions/SelectPointAction.h"
#include "actions/SplitTextAction.h"
#include "app/DisplayDirector.h"
#include "app/Keys.h"
#include "display/ElementDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "dom/XMLStringWriter.h"
#include "foundation/Error.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

GlyphsSelection::GlyphsSelection(GlyphRef first, GlyphRef last)
	: first(first), last(last), hilite(std::make_unique<GlyphsHilite>(first, last, selectionColor))
{
}

GlyphsSelection::~GlyphsSelection() = default;

static bool CoversExactly(InlineableDisplayNode* node, const GlyphRef& first, const GlyphRef& last)
{
	return node->FirstSelectableGlyph() == first && node->LastSelectableGlyph() == last;
}

Selection* GlyphsSelection::SelectionFromTo(GlyphRef first, GlyphRef last)
{
	DisplayNode* ancestor = first.CommonAncestorWith(last);
	InlineableDisplayNode* covered = ancestor ? ancestor->AsInlineableDisplayNode() : nullptr;
	if (covered && CoversExactly(covered, first, last)) {
		// The only text of an element stands for the element.
		DisplayNode* parent = ancestor->Parent();
		if (dynamic_cast<TextDisplayNode*>(ancestor) && dynamic_cast<ElementDisplayNode*>(parent) &&
		    parent->FirstChild() == ancestor && parent->LastChild() == ancestor)
			ancestor = parent;
		// Elements without a selection of their own (blocks, until block
		// selections exist) keep the run as it is.
		if (dynamic_cast<ElementDisplayNode*>(ancestor)) {
			if (Selection* whole = ancestor->GetSelection())
				return whole;
		}
	}
	return new GlyphsSelection(first, last);
}

bool GlyphsSelection::HasEmbeddedElement() const
{
	return first.GetTextNode() != last.GetTextNode();
}

// Drawing and geometry: the outline's.

void GlyphsSelection::Draw(View* view, BPoint origin)
{
	// A shown label is kept free of the outline.
	hilite->Draw(view, origin, TagBounds());
	DrawTag(view);
}

Rectangle GlyphsSelection::Bounds()
{
	return WithTagBounds(hilite->Bounds());
}

bool GlyphsSelection::IsVisible(Rectangle visible)
{
	return hilite->IsVisible(visible);
}

bool GlyphsSelection::ContainsPoint(BPoint point)
{
	return hilite->ContainsPoint(point);
}

BPoint GlyphsSelection::DragStartPoint(BPoint toward)
{
	return hilite->DragStartPoint(toward);
}

Rectangle GlyphsSelection::TagSpecRect()
{
	return hilite->TagSpecRect();
}

Action* GlyphsSelection::GetRestoreAction()
{
	return new RestoreGlyphsSelectionAction();
}

// Keys

void GlyphsSelection::AcceptKey(string_slice key, DisplayDirector* director)
{
	if (HasTagEditor() || key == "\t") {
		TagSelection::AcceptKey(key, director);
		return;
	}
	if (key == "\n")
		return;
	if (key == Keys::LeftArrowKey)
		SelectAndScroll(first.GetTextNode()->GetSelectionAtOffset(first.StartOffset()), director);
	else if (key == Keys::RightArrowKey)
		SelectAndScroll(last.GetTextNode()->GetSelectionAtOffset(last.EndOffset()), director);
	else if (key == "\b" || key == Keys::DelKey)
		ReplaceText(String(), director);
	// The control keys left over (Home, the up arrow, Escape, ...) are no
	// text to put in the document.
	else if (CaretKeys::IsTypedText(key))
		ReplaceText(String(key), director);
}

void GlyphsSelection::Paste(String text, DisplayDirector* director)
{
	ReplaceText(text, director);
}

// The element whose DOM children a run's display children are: the
// ancestor itself, or for the generated block that wraps loose inline
// content, the element above it.
static Element* ElementOfAncestor(DisplayNode* ancestor, const char* message)
{
	for (DisplayNode* node = ancestor; node; node = node->Parent()) {
		if (auto* element = dynamic_cast<ElementDisplayNode*>(node))
			return element->GetElement();
		if (node->IsLeafBlock() && node != ancestor)
			break;
	}
	throw InternalException(message);
}

// The child of the element that holds the node (the node itself when it
// is one); null when the node is not inside the element.
static Node* ChildHolding(Element* element, Node* node)
{
	while (node && node->ParentNode() != element)
		node = node->ParentNode();
	return node;
}

void GlyphsSelection::ReplaceText(String text, DisplayDirector* director)
{
	Replace(text, nullptr, director);
}

void GlyphsSelection::PasteXML(const PastedXML& xml, DisplayDirector* director)
{
	if (!Replace(String(), &xml, director))
		Selection::PasteXML(xml, director);
}

bool GlyphsSelection::Replace(String text, const PastedXML* xml, DisplayDirector* director)
{
	Action* action =
		BuildReplace(text, xml, director, (unsigned long) first.StartOffset(), (unsigned long) last.EndOffset());
	if (!action)
		return false;
	director->DoAction(action);
	return true;
}

Action* GlyphsSelection::ReplacingAction(String text, unsigned long start, unsigned long end, DisplayDirector* director)
{
	return BuildReplace(text, nullptr, director, start, end);
}

Action* GlyphsSelection::BuildReplace(String text, const PastedXML* xml, DisplayDirector* director,
                                      unsigned long firstStart, unsigned long lastEnd)
{
	DisplayNode* ancestor = first.CommonAncestorWith(last);
	if (!ancestor)
		throw InternalException("GlyphsSelection::AcceptKey: No common ancestor.");
	TextDisplayNode* firstNode = first.GetTextNode();
	TextDisplayNode* lastNode = last.GetTextNode();
	Text* firstText = firstNode->GetText();
	Text* lastText = lastNode->GetText();
	bool sameText = firstNode == lastNode;
	bool firstDirect = firstNode->Parent() == ancestor;
	bool lastDirect = lastNode->Parent() == ancestor;
	// The typed text may borrow the key's bytes.
	text.detach();

	auto composite = std::make_unique<CompositeAction>();
	composite->AddAction(new RestoreGlyphsSelectionAction());
	Element* parent = nullptr;
	Node* afterRemoved = nullptr;
	if (sameText)
		composite->AddAction(new DeleteCharsAction(firstText, firstStart, lastEnd - firstStart));
	else {
		if (firstDirect)
			composite->AddAction(new DeleteCharsAction(firstText, firstStart, firstText->Length() - firstStart));
		if (lastDirect)
			composite->AddAction(new DeleteCharsAction(lastText, 0, lastEnd));
		if (!(firstDirect && lastDirect && firstText->NextSibling() == lastText)) {
			// The nodes between go; an end inside an element below the
			// ancestor takes that whole element with it.
			parent = ElementOfAncestor(ancestor, "GlyphsSelection::AcceptKey: ancestor isn't an element.");
			Node* start = ChildHolding(parent, firstText);
			Node* end = ChildHolding(parent, lastText);
			if (!start || !end)
				throw InternalException("GlyphsSelection::AcceptKey: ancestor isn't an element.");
			if (firstDirect)
				start = start->NextSibling();
			if (lastDirect)
				end = end->PreviousSibling();
			afterRemoved = end->NextSibling();
			composite->AddAction(new RemoveNodesAction(start, end));
		}
	}
	if (xml) {
		// The nodes go where typed text would.
		bool fits = sameText || firstDirect ? xml->AddAtOffset(composite.get(), director, firstText, firstStart)
		            : lastDirect            ? xml->AddAtOffset(composite.get(), director, lastText, 0)
		                                    : xml->AddInto(composite.get(), director, parent, afterRemoved, false);
		if (!fits)
			return nullptr;
	}
	else if (text.empty()) {
		if (sameText || firstDirect)
			composite->AddAction(new SelectPointAction(firstText, firstStart));
		else if (lastDirect)
			composite->AddAction(new SelectPointAction(lastText, 0));
	}
	else if (sameText || firstDirect)
		composite->AddAction(new AddCharsAction(text, firstText, (int) firstStart));
	else if (lastDirect)
		composite->AddAction(new AddCharsAction(text, lastText, 0));
	else {
		// Both ends were inside elements that went: the text takes their
		// place in the ancestor's element, the caret after it.
		auto* newText = new NewTextAction(parent->OwnerDocument());
		composite->AddAction(newText);
		composite->AddAction(new MoveNodesAction(newText->GetText(), newText->GetText(), parent, afterRemoved));
		composite->AddAction(new AddCharsAction(text, newText->GetText(), 0));
	}
	return composite.release();
}

// Wrapping in a new element

void GlyphsSelection::TagNameChanged(String newName, DisplayDirector* director)
{
	if (HasEmbeddedElement()) {
		Error::ShowError("Making a new element from a GlyphsSelection with an embedded element is Coming Soon!");
		return;
	}
	Text* text = first.GetTextNode()->GetText();
	DoEdit(director, [&](CompositeAction* composite) {
		// The end first, so that the start offset still holds.
		composite->AddAction(new SplitTextAction(text, (unsigned long) last.EndOffset()));
		auto* split = new SplitTextAction(text, (unsigned long) first.StartOffset());
		composite->AddAction(split);
		composite->AddAction(new EncloseTextAction(split->GetNewText(), newName));
	});
}

void GlyphsSelection::TagEditDone(DisplayDirector* director)
{
	HideTag(director);
}

// Promote and extend

void GlyphsSelection::Promote(DisplayDirector* director)
{
	DisplayNode* node = first.CommonAncestorWith(last);
	while (node) {
		InlineableDisplayNode* run = node->AsInlineableDisplayNode();
		if (!run || node->GetDisplayType() != DisplayType::Inline || !CoversExactly(run, first, last))
			break;
		node = node->Parent();
	}
	// Up to the element, then the blocks around it.
	for (; node; node = node->Parent()) {
		if (Selection* larger = node->GetSelection()) {
			director->SetSelection(larger);
			return;
		}
	}
}

Selection* GlyphsSelection::ExtendTo(BPoint point)
{
	return ExtendRun(this, hilite.get(), first, last, first.GetTextNode(), last.GetTextNode(), point);
}

// Whether the text display shows a text of the document, as against the
// generated text of a template, a value or a placeholder.
static bool ShowsDocumentText(TextDisplayNode* text)
{
	Text* shown = text->GetText();
	return shown->GetChangeClient() == text && shown->ParentNode() != nullptr;
}

GlyphRef GlyphsSelection::DocumentGlyph(InlineableDisplayNode* node, bool fromStart)
{
	if (auto* text = dynamic_cast<TextDisplayNode*>(node)) {
		if (!ShowsDocumentText(text))
			return GlyphRef();
		return fromStart ? text->FirstSelectableGlyph() : text->LastSelectableGlyph();
	}
	for (DisplayNode* child = fromStart ? node->FirstChild() : node->LastChild(); child;
	     child = fromStart ? child->NextSibling() : child->PreviousSibling()) {
		InlineableDisplayNode* run = child->AsInlineableDisplayNode();
		GlyphRef glyph = run ? DocumentGlyph(run, fromStart) : GlyphRef();
		if (glyph.IsValid())
			return glyph;
	}
	return GlyphRef();
}

static InlineableDisplayNode* InlineSibling(DisplayNode* node)
{
	InlineableDisplayNode* run = node->AsInlineableDisplayNode();
	if (!run)
		throw InternalException("GlyphsSelection::ExtendTo: Sibling is not inline.");
	return run;
}

// The glyph of a text at the point: where a run that grows into the text
// ends. Null for nodes that are not texts, or when none is there.
static GlyphRef GlyphAtPointIn(InlineableDisplayNode* node, BPoint point)
{
	auto* text = dynamic_cast<TextDisplayNode*>(node);
	Glyph* glyph = text ? text->GlyphAtPoint(point) : nullptr;
	return glyph ? GlyphRef(text, glyph) : GlyphRef();
}

Selection* GlyphsSelection::ExtendRun(Selection* anchor, GlyphsHilite* hilite, GlyphRef first, GlyphRef last,
                                      InlineableDisplayNode* backwardFrom, InlineableDisplayNode* forwardFrom,
                                      BPoint point)
{
	if (hilite->ContainsPoint(point))
		return anchor;
	point = point - BlockOrigin(first.GetTextNode());
	if (GlyphLoc(first) > point) {
		GlyphRef newFirst = first;
		for (DisplayNode* node = backwardFrom; node; node = node->PreviousSibling()) {
			InlineableDisplayNode* run = InlineSibling(node);
			if (!run->CanSelectAcross())
				break;
			GlyphRef start = DocumentGlyph(run, true);
			if (!start.IsValid())
				continue;
			if (GlyphLoc(DocumentGlyph(run, false)) < point)
				break;
			if (GlyphLoc(start) < point) {
				GlyphRef at = GlyphAtPointIn(run, point);
				if (at.IsValid())
					newFirst = at;
				else if (!dynamic_cast<TextDisplayNode*>(run))
					newFirst = start;
				break;
			}
			newFirst = start;
		}
		return SelectionFromTo(newFirst, last);
	}
	GlyphRef newLast = last;
	for (DisplayNode* node = forwardFrom; node; node = node->NextSibling()) {
		InlineableDisplayNode* run = InlineSibling(node);
		if (!run->CanSelectAcross())
			break;
		GlyphRef end = DocumentGlyph(run, false);
		if (!end.IsValid())
			continue;
		if (GlyphLoc(DocumentGlyph(run, true)) > point)
			break;
		if (GlyphLoc(end) > point) {
			GlyphRef at = GlyphAtPointIn(run, point);
			if (at.IsValid())
				newLast = at;
			else if (!dynamic_cast<TextDisplayNode*>(run))
				newLast = end;
			break;
		}
		newLast = end;
	}
	// The point may lie in the anchor's own text before its last glyph:
	// the run shrinks, but never to before its first glyph.
	if (newLast.GetTextNode() == first.GetTextNode() && newLast.StartOffset() < first.StartOffset())
		newLast = first;
	return SelectionFromTo(first, newLast);
}

// Copy

namespace {

// What a copy of a run takes: the characters of the run's first text from
// where it starts (head) and of its last text up to where it ends (tail),
// each when that text is a child of the common ancestor, and the whole
// nodes between, start to end (none when start is null).
struct CopiedRun {
	String head;
	Node* start = nullptr;
	Node* end = nullptr;
	String tail;
};

}  // namespace

static CopiedRun RunToCopy(const GlyphRef& first, const GlyphRef& last)
{
	CopiedRun run;
	Text* firstText = first.GetTextNode()->GetText();
	DisplayNode* ancestor = first.CommonAncestorWith(last);
	Text* lastText = last.GetTextNode()->GetText();
	bool firstDirect = first.GetTextNode()->Parent() == ancestor;
	bool lastDirect = last.GetTextNode()->Parent() == ancestor;
	Element* parent = ElementOfAncestor(ancestor, "GlyphsSelection::GetXMLCopy: Couldn't find firstElementNode.");
	Node* start = ChildHolding(parent, firstText);
	if (!start)
		throw InternalException("GlyphsSelection::GetXMLCopy: Couldn't find firstElementNode.");
	Node* end = ChildHolding(parent, lastText);
	if (!end)
		throw InternalException("GlyphsSelection::GetXMLCopy: Couldn't find lastElementNode.");
	// The nodes between the two ends, whole; an end inside an element
	// below the ancestor brings that whole element.
	if (firstDirect) {
		start = start->NextSibling();
		unsigned long from = (unsigned long) first.StartOffset();
		run.head = firstText->SubstringData(from, firstText->Length() - from);
	}
	if (lastDirect) {
		end = end->PreviousSibling();
		run.tail = lastText->SubstringData(0, (unsigned long) last.EndOffset());
	}
	// Two neighbouring texts have nothing between them.
	if (!(firstDirect && lastDirect && firstText->NextSibling() == lastText)) {
		run.start = start;
		run.end = end;
	}
	return run;
}

// Characters as XML text: the special bytes escaped, as a text node
// writes them.
static void AppendEscaped(XMLStringWriter& writer, String characters)
{
	if (characters.empty())
		return;
	std::unique_ptr<Text> text(Document::CreateTextNode(characters));
	writer.AppendNode(text.get());
}

String GlyphsSelection::GetXMLCopy()
{
	XMLStringWriter writer(nullptr);
	if (!HasEmbeddedElement()) {
		unsigned long start = (unsigned long) first.StartOffset();
		Text* text = first.GetTextNode()->GetText();
		AppendEscaped(writer, text->SubstringData(start, (unsigned long) last.EndOffset() - start));
		return writer.GetString();
	}
	CopiedRun run = RunToCopy(first, last);
	AppendEscaped(writer, run.head);
	for (Node* node = run.start; node; node = node->NextSibling()) {
		writer.AppendNode(node);
		if (node == run.end)
			break;
	}
	AppendEscaped(writer, run.tail);
	return writer.GetString();
}

String GlyphsSelection::GetTextCopy()
{
	TextDisplayNode* firstNode = first.GetTextNode();
	ShownText shown(firstNode->GetDisplayDirector());
	if (!HasEmbeddedElement()) {
		unsigned long start = (unsigned long) first.StartOffset();
		shown.AddCharacters(firstNode->GetText()->SubstringData(start, (unsigned long) last.EndOffset() - start),
		                    firstNode->IsPreSpace());
		return shown.GetString();
	}
	CopiedRun run = RunToCopy(first, last);
	shown.AddCharacters(run.head, firstNode->IsPreSpace());
	for (Node* node = run.start; node; node = node->NextSibling()) {
		shown.AddNode(node);
		if (node == run.end)
			break;
	}
	shown.AddCharacters(run.tail, last.GetTextNode()->IsPreSpace());
	return shown.GetString();
}
