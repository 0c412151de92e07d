#pragma once

#include "EditStylesheet.h"

#include <string_view>
#include <unordered_map>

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

	// Hashed and found by the bytes of the name asked for, which are
	// compared, not copied.
	struct NameHash {
		using is_transparent = void;
		size_t operator()(string_slice name) const
		{
			return std::hash<std::string_view>{}(std::string_view(name.begin(), name.length()));
		}
	};
	struct NameEqual {
		using is_transparent = void;
		bool operator()(string_slice a, string_slice b) const { return a == b; }
	};
	using DOMEditStyleDict = std::unordered_map<String, Element*, NameHash, NameEqual>;
	DOMEditStyleDict dict;
};
