#pragma once

#include "EditStylesheet.h"

#include <map>

class Document;

// One stylesheet document: its root's "element" children, by their "name".
// The document stays its owner's; the names here borrow its text.
class DOMEditStylesheet : public EditStylesheet {
public:
	explicit DOMEditStylesheet(Document* document);

	String PropertyForElement(string_slice property, string_slice elementName) override;
	Element* ContentsTemplateForElement(string_slice elementName) override;

private:
	Element* EntryFor(string_slice elementName) const;

	using DOMEditStyleDict = std::map<String, Element*>;
	DOMEditStyleDict dict;
};
