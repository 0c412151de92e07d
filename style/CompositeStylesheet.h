#pragma once

#include "EditStylesheet.h"
#include "StylePropertyId.h"

#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class DOMEditStylesheet;
class XMLFileSource;

// The stylesheet a document is shown with: the one named after its root
// element, falling back to the shared default layer ("#default") for every
// property the first leaves empty. A missing or broken file just leaves its
// layer out.
//
// The default layer is loaded once, by whichever window asks first, and is
// then only read, from every window's thread; a failed load is tried again
// by the next stylesheet made.
//
// Neither layer changes once loaded, so what the two answer together for an
// element name is worked out once and kept: the display tree asks for the
// same few properties of every element of a name. A stylesheet is used on
// one window's thread only.
class CompositeStylesheet : public EditStylesheet {
public:
	explicit CompositeStylesheet(string_slice rootTagName);
	~CompositeStylesheet() override;

	String PropertyForElement(string_slice property, string_slice elementName) override;
	Element* ContentsTemplateForElement(string_slice elementName) override;

	static void InitStatics();
	// Drops the default layer so that the next stylesheet loads it afresh.
	// Only while no stylesheet is in use (tests that change the data folder).
	static void ForgetStatics();

	// The default layer this stylesheet reads (the same for all), or null.
	const DOMEditStylesheet* DefaultLayer() const { return defaultLayer; }

private:
	// What the layers answer for one element name, filled in as asked.
	struct ResolvedEntry {
		std::array<String, StylePropertyId::count> values;
		std::bitset<StylePropertyId::count> known;
		Element* contentsTemplate = nullptr;
		bool templateKnown = false;
	};
	struct NameHash {
		using is_transparent = void;
		size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
	};

	String LookUp(string_slice property, string_slice elementName);
	ResolvedEntry& EntryFor(string_slice elementName);

	std::unique_ptr<XMLFileSource> source;
	std::unique_ptr<DOMEditStylesheet> stylesheet;
	DOMEditStylesheet* defaultLayer = nullptr;
	// By element name; the names are copies, as element names die with
	// their elements.
	std::unordered_map<std::string, std::unique_ptr<ResolvedEntry>, NameHash, std::equal_to<>> resolved;
	// The entry asked for last: an element's properties are asked in a row.
	std::string_view lastName;
	ResolvedEntry* lastEntry = nullptr;
};
