#pragma once

#include "EditStylesheet.h"
#include "StylePropertyId.h"

#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
		std::string name;
		std::array<String, StylePropertyId::count> values;
		std::bitset<StylePropertyId::count> known;
		Element* contentsTemplate = nullptr;
		bool templateKnown = false;
	};
	struct Slot {
		uint64_t hash = 0;
		ResolvedEntry* entry = nullptr;
	};

	String LookUp(string_slice property, string_slice elementName);
	ResolvedEntry& EntryFor(string_slice elementName);
	static uint64_t HashOf(std::string_view name);
	// Puts the entry in the first free slot from its hash on.
	void Place(ResolvedEntry* entry, uint64_t hash);

	std::unique_ptr<XMLFileSource> source;
	std::unique_ptr<DOMEditStylesheet> stylesheet;
	DOMEditStylesheet* defaultLayer = nullptr;
	// By element name (the names are copies, as element names die with
	// their elements), in open-addressed slots at most half full: a
	// document has a few dozen names and asks for them a million times.
	std::vector<std::unique_ptr<ResolvedEntry>> entries;
	std::vector<Slot> slots;
	// The entry asked for last: an element's properties are asked in a row.
	ResolvedEntry* lastEntry = nullptr;
};
