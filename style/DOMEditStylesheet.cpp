/*
 * Builds an index from name to entry once, in the constructor, so that a question about an element
 * costs one hash lookup. A property is then an attribute of the entry found, and the contents
 * template an element inside it.
 */
#include "DOMEditStylesheet.h"

#include "dom/Attr.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

DOMEditStylesheet::DOMEditStylesheet(Document* document)
{
	Element* root = document ? document->DocumentElement() : nullptr;
	if (!root)
		return;
	for (Node* child = root->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() != NodeType::Element || static_cast<Element*>(child)->TagName() != String("element"))
			continue;
		Element* entry = static_cast<Element*>(child);
		Attr* name = entry->GetAttributeNode("name");
		// The name is the text in the attribute's first child node; an entry without such a node
		// is left out of the index.
		Node* nameText = name ? name->FirstChild() : nullptr;
		if (!nameText || nameText->NodeType() != NodeType::Text)
			continue;
		// The first of several same-named entries is the one that counts.
		dict.try_emplace(static_cast<Text*>(nameText)->Data(), entry);
	}
}

Element* DOMEditStylesheet::EntryFor(string_slice elementName) const
{
	auto it = dict.find(elementName);
	return it == dict.end() ? nullptr : it->second;
}

String DOMEditStylesheet::PropertyForElement(string_slice property, string_slice elementName)
{
	Element* entry = EntryFor(elementName);
	// An unknown name reads the same as a property that is not set.
	return entry ? entry->GetAttribute(String(property)) : String();
}

Element* DOMEditStylesheet::ContentsTemplateForElement(string_slice elementName)
{
	Element* entry = EntryFor(elementName);
	return entry ? entry->GetElementByTagName("display-contents") : nullptr;
}
