#pragma once

#include "EditStylesheet.h"

#include <memory>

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
	std::unique_ptr<XMLFileSource> source;
	std::unique_ptr<DOMEditStylesheet> stylesheet;
	DOMEditStylesheet* defaultLayer = nullptr;
};
