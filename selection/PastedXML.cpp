#include "PastedXML.h"

#include "actions/CompositeAction.h"
#include "actions/CopyNodesAction.h"
#include "actions/InsertSpaceAction.h"
#include "actions/MoveNodesAction.h"
#include "actions/NewTextAction.h"
#include "actions/RemoveNodesAction.h"
#include "actions/RestoreSelectionAction.h"
#include "actions/SelectBetweenBlocksAction.h"
#include "actions/SelectPointAction.h"
#include "actions/SplitTextAction.h"
#include "app/DisplayDirector.h"
#include "display/DisplayType.h"
#include "display/ElementDisplayNode.h"
#include "display/NodeTypeList.h"
#include "display/Validator.h"
#include "dom/Attr.h"
#include "dom/CDATASection.h"
#include "dom/Comment.h"
#include "dom/Document.h"
#include "dom/DocumentFragment.h"
#include "dom/Element.h"
#include "dom/EntityReference.h"
#include "dom/InvalidXMLException.h"
#include "dom/NamedNodeMap.h"
#include "dom/ProcessingInstruction.h"
#include "dom/Text.h"
#include "dom/XMLParser.h"
#include "foundation/qstring.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// The XML is read between these two, so that a fragment of several nodes
// reads as one document, and an end tag that closes the wrapper early
// shows: the end mark is then missing.
constexpr const char wrapperName[] = "tarnwick-clipboard";
constexpr const char wrapperStart[] = "<tarnwick-clipboard>";
constexpr const char wrapperEnd[] = "</tarnwick-clipboard><tarnwick-clipboard-end/>";
constexpr const char endName[] = "tarnwick-clipboard-end";

// The parsed strings borrow the read bytes; these point into one String
// that owns them, and the texts made from references own theirs already.
class Owner {
public:
	explicit Owner(String bytes) : bytes(bytes) {}

	String Own(String piece) const
	{
		if (piece.hasStorage() || piece.empty())
			return piece;
		if (piece.begin() >= bytes.begin() && piece.end() <= bytes.end())
			return bytes.substr((unsigned int) (piece.begin() - bytes.begin()), piece.length());
		piece.detach();
		return piece;
	}

	Node* Copy(Node* node) const
	{
		switch (node->NodeType()) {
			case NodeType::Element:
				return CopyElement(static_cast<Element*>(node));
			case NodeType::Text:
				return Document::CreateTextNode(Own(static_cast<::Text*>(node)->Data()));
			case NodeType::CDATASection:
				return Document::CreateCDATASection(Own(static_cast<CDATASection*>(node)->Data()));
			case NodeType::Comment:
				return Document::CreateComment(Own(static_cast<Comment*>(node)->Data()));
			case NodeType::ProcessingInstruction: {
				auto* instruction = static_cast<ProcessingInstruction*>(node);
				return Document::CreateProcessingInstruction(Own(instruction->Target()), Own(instruction->Data()));
			}
			case NodeType::EntityReference:
				return Document::CreateEntityReference(Own(node->NodeName()));
			default:
				return nullptr;
		}
	}

	// The children of from, copied, appended to into.
	void CopyChildren(Node* from, Node* into) const
	{
		for (Node* child = from->FirstChild(); child; child = child->NextSibling()) {
			if (Node* copy = Copy(child))
				into->AppendChild(copy);
		}
	}

private:
	Element* CopyElement(Element* element) const
	{
		std::unique_ptr<Element> copy(Document::CreateElement(Own(element->TagName())));
		NamedNodeMap* attributes = element->Attributes();
		for (unsigned long i = 0; i < attributes->Length(); ++i) {
			auto* attr = static_cast<Attr*>(attributes->Item(i));
			std::unique_ptr<Attr> attrCopy(Document::CreateAttribute(Own(attr->Name())));
			CopyChildren(attr, attrCopy.get());
			delete copy->SetAttributeNode(attrCopy.release());
		}
		CopyChildren(element, copy.get());
		return copy.release();
	}

	String bytes;
};

// The text of the nodes: what a paste puts in where they cannot go.
void GatherText(Node* node, qstring& text)
{
	for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
		unsigned short type = child->NodeType();
		if (type == NodeType::Text || type == NodeType::CDATASection)
			text += string_slice(static_cast<::Text*>(child)->Data());
		else if (type == NodeType::Element)
			GatherText(child, text);
	}
}

String OwnedString(string_slice bytes)
{
	String result(bytes);
	result.detach();
	return result;
}

// The nodes of the XML, or null when it cannot be read whole.
std::unique_ptr<DocumentFragment> ReadNodes(String xml)
{
	qstring wrapped(wrapperStart);
	wrapped += string_slice(xml);
	wrapped += wrapperEnd;
	String bytes = OwnedString(string_slice(wrapped));
	std::unique_ptr<Document> document;
	try {
		XMLParser parser(bytes);
		document.reset(parser.Parse());
		// What the reader had to repair is no XML that was meant: its text
		// is pasted as it stands instead.
		if (!parser.Repairs().empty())
			return nullptr;
	}
	catch (const InvalidXMLException&) {
		return nullptr;
	}
	Node* wrapper = document->FirstChild();
	Node* end = wrapper ? wrapper->NextSibling() : nullptr;
	if (!wrapper || wrapper->NodeType() != NodeType::Element || wrapper->NodeName() != wrapperName || !end ||
	    end->NodeType() != NodeType::Element || end->NodeName() != endName || end->NextSibling())
		return nullptr;
	auto nodes = std::make_unique<DocumentFragment>();
	Owner owner(bytes);
	for (Node* child = wrapper->FirstChild(); child; child = child->NextSibling()) {
		// Another program's XML may start with its declaration.
		if (child->NodeType() == NodeType::ProcessingInstruction &&
		    static_cast<ProcessingInstruction*>(child)->Target() == "xml")
			continue;
		if (Node* copy = owner.Copy(child))
			nodes->AppendChild(copy);
	}
	return nodes;
}

bool IsIgnorable(Node* node)
{
	unsigned short type = node->NodeType();
	if (type == NodeType::Text)
		return static_cast<::Text*>(node)->IsIgnorableWhitespace();
	return type == NodeType::Comment || type == NodeType::ProcessingInstruction;
}

// Fits the children of from into the place, appending to fitted what goes
// there; kinds gathers the kinds taken so far. False when some text has
// no place.
class Fitter {
public:
	Fitter(Validator* validator, Element* parent, Node* before, bool replacing)
		: validator(validator), parent(parent), before(before), replacing(replacing)
	{
	}

	bool Allows(const NodeTypeList& kinds) const
	{
		return replacing ? validator->AllowsContents(parent, kinds) : validator->CanInsertBefore(parent, kinds, before);
	}

	bool Fit(Node* from, DocumentFragment* fitted)
	{
		for (Node* child = from->FirstChild(); child; child = child->NextSibling()) {
			if (IsIgnorable(child)) {
				fitted->AppendChild(child->CloneNode(true));
				continue;
			}
			NodeTypeList trial = With(child);
			if (Allows(trial)) {
				kinds = trial;
				fitted->AppendChild(child->CloneNode(true));
			}
			else if (child->NodeType() != NodeType::Element || !Fit(child, fitted))
				return false;
		}
		return true;
	}

private:
	// A new list: copies of a list share it, and appending changes them all.
	NodeTypeList With(Node* node) const
	{
		NodeTypeList list;
		for (int i = 0; i < kinds.NumNodeTypes(); ++i)
			list.AppendNode(kinds.NodeTypeAt(i));
		list.AppendNode(node);
		return list;
	}

	Validator* validator;
	Element* parent;
	Node* before;
	bool replacing;
	NodeTypeList kinds;
};

bool HoldsElement(Node* node)
{
	for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() == NodeType::Element)
			return true;
	}
	return false;
}

// Whether the element holds inline content (so a caret after pasted nodes
// stands in a text), rather than blocks.
bool HoldsInline(DisplayDirector* director, Element* element)
{
	auto* display = dynamic_cast<ElementDisplayNode*>(director->DisplayNodeFor(element, true));
	return display && (display->GetDisplayType() == DisplayType::Inline || display->IsLeafBlock());
}

// Inserts copies of the fitted nodes into parent before a node, and puts
// the caret after them: in the text that follows, at the end of a last
// pasted text, in a new empty text, or between blocks.
void AddNodes(CompositeAction* composite, DocumentFragment* fitted, Element* parent, Node* before, bool inlineContent)
{
	auto* copy = new CopyNodesAction(fitted->FirstChild(), fitted->LastChild(), parent, before);
	composite->AddAction(copy);
	if (!inlineContent) {
		composite->AddAction(new SelectBetweenBlocksAction(parent, before));
		return;
	}
	if (before && before->NodeType() == NodeType::Text) {
		composite->AddAction(new SelectPointAction(static_cast<::Text*>(before), 0));
		return;
	}
	Node* last = copy->LastNode();
	if (last->NodeType() == NodeType::Text) {
		auto* text = static_cast<::Text*>(last);
		composite->AddAction(new SelectPointAction(text, text->Length()));
		return;
	}
	auto* newText = new NewTextAction(parent->OwnerDocument());
	composite->AddAction(newText);
	composite->AddAction(new MoveNodesAction(newText->GetText(), newText->GetText(), parent, before));
	composite->AddAction(new SelectPointAction(newText->GetText(), 0));
}

}  // namespace

PastedXML::PastedXML(String xml, String plainText) : nodes(ReadNodes(xml))
{
	if (nodes) {
		qstring gathered;
		GatherText(nodes.get(), gathered);
		text = OwnedString(string_slice(gathered));
	}
	else
		text = plainText.empty() ? xml : plainText;
}

PastedXML::~PastedXML() = default;

std::unique_ptr<DocumentFragment> PastedXML::FitInto(Validator* validator, Element* parent, Node* before,
                                                     bool replacing) const
{
	if (!nodes || !validator || !parent)
		return nullptr;
	auto fitted = std::make_unique<DocumentFragment>();
	Fitter fitter(validator, parent, before, replacing);
	if (!fitter.Fit(nodes.get(), fitted.get()) || !HoldsElement(fitted.get()))
		return nullptr;
	return fitted;
}

bool PastedXML::AddAtOffset(CompositeAction* composite, DisplayDirector* director, ::Text* at,
                            unsigned long offset) const
{
	auto* parent = dynamic_cast<Element*>(at->ParentNode());
	if (!parent)
		return false;
	std::unique_ptr<DocumentFragment> fitted = FitInto(director->GetValidator(), parent, at->NextSibling(), false);
	if (!fitted)
		return false;
	auto* split = new SplitTextAction(at, offset);
	composite->AddAction(split);
	AddNodes(composite, fitted.get(), parent, split->GetNewText(), true);
	return true;
}

bool PastedXML::AddInto(CompositeAction* composite, DisplayDirector* director, Element* parent, Node* before,
                        bool replacing) const
{
	std::unique_ptr<DocumentFragment> fitted = FitInto(director->GetValidator(), parent, before, replacing);
	if (!fitted)
		return false;
	if (replacing && parent->HasChildNodes())
		composite->AddAction(new RemoveNodesAction(parent->FirstChild(), parent->LastChild()));
	AddNodes(composite, fitted.get(), parent, before, HoldsInline(director, parent));
	return true;
}

bool PastedXML::AddIntoNew(CompositeAction* composite, DisplayDirector* director, Element* model,
                           Element* newElement) const
{
	std::unique_ptr<DocumentFragment> fitted = FitInto(director->GetValidator(), model, nullptr, true);
	if (!fitted)
		return false;
	AddNodes(composite, fitted.get(), newElement, nullptr, HoldsInline(director, model));
	return true;
}

bool PastedXML::PasteAtCaret(DisplayDirector* director, ::Text* at, unsigned long offset, bool spaceBefore) const
{
	auto composite = std::make_unique<CompositeAction>();
	composite->AddAction(new RestoreSelectionAction(nullptr));
	if (spaceBefore) {
		composite->AddAction(new InsertSpaceAction(at, offset));
		offset += 1;
	}
	if (!AddAtOffset(composite.get(), director, at, offset))
		return false;
	director->DoAction(composite.release());
	return true;
}

bool PastedXML::PasteInto(DisplayDirector* director, Element* parent, Node* before, bool replacing) const
{
	auto composite = std::make_unique<CompositeAction>();
	composite->AddAction(new RestoreSelectionAction(nullptr));
	if (!AddInto(composite.get(), director, parent, before, replacing))
		return false;
	director->DoAction(composite.release());
	return true;
}
