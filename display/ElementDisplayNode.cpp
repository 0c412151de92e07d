/*
 * Shows one DOM element and evaluates stylesheet values against it. Load fills the children from a
 * contents template or from the element itself; the other methods turn stylesheet entries into a
 * display type, font, hotspot or selection. Values pass through GetProperty, which skips
 * evaluation for plain ones and otherwise lets the evaluator call back into GetScriptProperty and
 * FunctionCall. The node listens to its element and deletes itself when the element dies.
 */
#include "ElementDisplayNode.h"

#include "PlaceholderTextDisplayNode.h"
#include "app/DisplayDirector.h"
#include "app/Font.h"
#include "dom/DOMUtils.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"
#include "selection/BlockElementHotspot.h"
#include "selection/BlockElementSelection.h"
#include "selection/EmptyPlaceholderSelection.h"
#include "selection/InlineElementHotspot.h"
#include "selection/InlineElementSelection.h"
#include "style/EditStylesheet.h"
#include "style/StyleParser.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

ElementDisplayNode::ElementDisplayNode(Element* element) : element(element)
{
	element->AddChangeClient(this);
}

ElementDisplayNode::~ElementDisplayNode()
{
	if (element)
		element->RemoveChangeClient(this);
}

DisplayType ElementDisplayNode::DeclaredDisplayType()
{
	// Anything but "inline", a missing value included, makes a block.
	return GetProperty("display") == "inline" ? DisplayType::Inline : DisplayType::Block;
}

void ElementDisplayNode::Load(DisplayDirector* director)
{
	TreePass pass(this);
	ClearChildren();
	EditStylesheet* stylesheet = director->GetStylesheet();
	// A template found for the element's name decides the children; with no template, or no
	// stylesheet at all, they come from the element directly.
	Element* contentsTemplate = stylesheet ? stylesheet->ContentsTemplateForElement(element->NodeName()) : nullptr;
	if (contentsTemplate)
		LoadFromContentsTemplate(contentsTemplate, element, director);
	else
		LoadFromElement(element, director);
	LoadChildren(director);
	CheckIfBlock();
	CountTextBytes();
	DisplayNode::Load(director);
}

void ElementDisplayNode::UpdateProperties()
{
	font.reset();
	CompositeDisplayNode::UpdateProperties();
}

bool ElementDisplayNode::AnswersScriptName(string_slice name)
{
	return name == "tag-name" || name == "director" || name == "contents" || name == "parent" || name == "index";
}

// Checks each name between dots without building new strings. "12pt" is one harmless name and
// "1.5" is two, so both are plain; "parent.index" fails at "parent", "a. b" at the untrimmed " b",
// and anything with "(" at once. An empty value is plain. A name added to GetScriptProperty must
// also go into AnswersScriptName, or values using it would be returned unevaluated.
bool ElementDisplayNode::IsPlainValue(string_slice value)
{
	// Evaluation trims the names between the dots and joins them again
	// with dots: a value whose names need no trimming comes back whole.
	const char* start = value.begin();
	// The loop has no end test of its own because the end closes the last name just as a dot does;
	// the end is checked before the byte is read.
	for (const char* p = value.begin();; ++p) {
		if (p < value.end() && *p == '(')
			return false;
		if (p == value.end() || *p == '.') {
			string_slice name(start, p);
			if (name.trim().length() != name.length() || AnswersScriptName(name))
				return false;
			if (p == value.end())
				return true;
			start = p + 1;
		}
	}
}

String ElementDisplayNode::GetProperty(string_slice name)
{
	EditStylesheet* stylesheet = DirectorStylesheet();
	String value = stylesheet->PropertyForElement(name, element->NodeName());
	if (value.empty())
		return value;
	// Most values ("12pt", "bold") call nothing and name nothing this
	// element answers: they stand for themselves, trimmed.
	String trimmed = value.trim();
	if (IsPlainValue(trimmed))
		return trimmed;
	// Evaluation may reach objects of other trees, so the pause must last until Eval has returned.
	PassPause pause;
	return Eval(value);
}

Font* ElementDisplayNode::CurFont()
{
	if (!font)
		font = GetSharedFont();
	return font.get();
}

std::shared_ptr<Font> ElementDisplayNode::SharedCurFont()
{
	CurFont();
	return font;
}

Node* ElementDisplayNode::FirstNode()
{
	return element;
}

Node* ElementDisplayNode::LastNode()
{
	return element;
}

// Gives a new hotspot, or null when the element does not react to clicks. A link wins: "action" is
// looked at only when "link" is empty. A value of the form attr(name) counts only if the element
// has that attribute filled, so with link "attr(href)" an element without href gets no hotspot.
Hotspot* ElementDisplayNode::GetHotspot(DisplayDirector* director)
{
	EditStylesheet* stylesheet = director ? director->GetStylesheet() : nullptr;
	if (!stylesheet)
		return nullptr;
	String attribute;
	// The link is not evaluated; only its "attr(name)" form reads the element.
	String link = stylesheet->PropertyForElement("link", element->TagName());
	if (link.empty()) {
		String action = stylesheet->PropertyForElement("action", element->TagName());
		if (action.empty())
			return nullptr;
		// This cheap attribute test comes before the evaluation below, which needs the tree pass
		// paused.
		if (ElementHotspot::NamesAttribute(action, &attribute) && element->GetAttribute(attribute).empty())
			return nullptr;
		PassPause pause;
		if (Eval(action).empty())
			return nullptr;
	}
	else if (ElementHotspot::NamesAttribute(link, &attribute) && element->GetAttribute(attribute).empty())
		return nullptr;
	if (GetDisplayType() == DisplayType::Block)
		return new BlockElementHotspot(this);
	// An inline element without visible glyphs has nothing to outline or click.
	if (!FirstSelectableGlyph().IsValid())
		return nullptr;
	return new InlineElementHotspot(this);
}

void ElementDisplayNode::NodeDying()
{
	// Nothing else shows this element once it is gone.
	element = nullptr;
	delete this;
}

String ElementDisplayNode::GetScriptProperty(String name)
{
	if (name == "tag-name")
		return element->TagName();
	if (name == "director") {
		DisplayDirector* director = GetDisplayDirector();
		return director ? director->AsString() : String();
	}
	if (name == "contents")
		return DOMUtils::NodeContents(element);
	if (name == "parent") {
		Node* parent = element->ParentNode();
		// The cast gives null when there is no parent, no director, or a parent not shown by this
		// class, as for the root element, whose parent is the document; the answer is then empty.
		auto* display = dynamic_cast<ElementDisplayNode*>(
			parent && GetDisplayDirector() ? GetDisplayDirector()->DisplayNodeFor(parent, false) : nullptr);
		return display ? display->AsString() : String();
	}
	if (name == "index") {
		// 1 + the elements of the same name before this one: list numbers.
		long index = 1;
		// Text and elements of other names are passed over: in li, p, li, li the last li gets 3.
		for (Node* node = element->PreviousSibling(); node; node = node->PreviousSibling()) {
			if (node->NodeType() == NodeType::Element && node->NodeName() == element->TagName())
				++index;
		}
		String number(index);
		return number;
	}
	return StyleScriptable::GetScriptProperty(name);
}

String ElementDisplayNode::FunctionCall(String function, String args, StyleScriptable* context)
{
	if (function == "attr")
		return element->GetAttribute(args);
	if (function == "same") {
		// "1" when both arguments evaluate to the same text, else empty.
		String first = NextArg(args);
		String second = args;
		// Without a context the arguments are evaluated against this element.
		StyleScriptable* evaluator = context ? context : this;
		return StyleParser::Eval(first, evaluator) == StyleParser::Eval(second, evaluator) ? String("1") : String();
	}
	return StyleScriptable::FunctionCall(function, args, context);
}

Selection* ElementDisplayNode::GetSelection()
{
	if (GetDisplayType() == DisplayType::Block)
		return new BlockElementSelection(this);
	// A childless inline element must have a placeholder among its direct children, or this
	// throws. An empty placeholder takes a caret; one with text falls through and is outlined like
	// other inline content.
	if (!element->HasChildNodes()) {
		// A contents template may put its own text before the placeholder.
		PlaceholderTextDisplayNode* placeholder = nullptr;
		for (DisplayNode* child = FirstChild(); child && !placeholder; child = child->NextSibling())
			placeholder = dynamic_cast<PlaceholderTextDisplayNode*>(child);
		if (!placeholder)
			throw InternalException("ElementDisplayNode::GetSelection: Couldn't get placeholder.");
		if (placeholder->IsEmpty())
			return new EmptyPlaceholderSelection(placeholder);
	}
	// An element without visible glyphs has nothing to outline.
	if (!FirstSelectableGlyph().IsValid())
		return nullptr;
	return new InlineElementSelection(this);
}
