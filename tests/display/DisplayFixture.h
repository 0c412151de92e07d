#pragma once

#include "display/DisplayTreeDump.h"
#include "display/DocumentDisplayNode.h"
#include "tests/support/DocumentFixture.h"

#include <string>

using StringSource = MemorySource;

// Lays documents out on the headless window system with the fixed-metric
// test font (16 px: 8 px per character and space, ascent 11, line 13).
class DisplayTest : public DocumentFixture<> {
protected:
	// Builds the tree of the document under the entries given (on top of
	// the test font) at the layout width.
	void Show(const std::string& xml, const std::string& styles, int width = 400)
	{
		UseFixedFont(styles);
		ShowDocument(xml, width);
	}

	std::string Dump(bool withGlyphs = true)
	{
		return DisplayTreeDump::Dump(director->GetDocDisplayNode(), withGlyphs);
	}
	DocumentDisplayNode* Root() { return director->GetDocDisplayNode(); }
};
