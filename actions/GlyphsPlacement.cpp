/*
 * Both lookups go from a DOM node to its display and accept it only when it belongs to the given
 * director. They differ in failing: GlyphAt throws the message for the step that failed, while
 * ElementDisplay returns null, which callers must test.
 */
#include "GlyphsPlacement.h"

#include "CaretPlacement.h"
#include "app/DisplayDirector.h"
#include "display/ElementDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

GlyphRef GlyphsPlacement::GlyphAt(DisplayDirector* director, Text* text, unsigned long offset, const char* noDisplay,
                                  const char* noGlyph)
{
	TextDisplayNode* display = CaretPlacement::DisplayOf(director, text);
	// A display outside this director's tree has no glyphs laid out.
	if (!display || display->GetDisplayDirector() != director)
		throw InternalException(noDisplay);
	Glyph* glyph = display->GlyphAtOffset(offset);
	if (!glyph)
		throw InternalException(noGlyph);
	return GlyphRef(display, glyph);
}

ElementDisplayNode* GlyphsPlacement::ElementDisplay(DisplayDirector* director, Element* element)
{
	if (!director || !element)
		return nullptr;
	auto* display = dynamic_cast<ElementDisplayNode*>(director->DisplayNodeFor(element, true));
	// The cast gives null for a missing display as well as for one of another kind, so one test
	// covers both.
	if (!display || display->GetDisplayDirector() != director)
		return nullptr;
	return display;
}
