#pragma once

#include "GlyphRef.h"
#include "TagSelection.h"

#include <memory>

class GlyphsHilite;
class InlineableDisplayNode;

// A run of glyphs, first to last inclusive in document order, inside the
// inline content of one leaf block; drawn as a rounded outline. Typing
// replaces it, a typed tag name wraps it in a new element, and dragging
// grows it across the siblings of its anchor.
class GlyphsSelection : public TagSelection {
public:
	GlyphsSelection(GlyphRef first, GlyphRef last);
	~GlyphsSelection() override;

	// The selection of the run: the whole-node selection of the node it
	// covers exactly (an element, or the only text of an element) when
	// that node has one, otherwise a new GlyphsSelection.
	static Selection* SelectionFromTo(GlyphRef first, GlyphRef last);
	// The growing by drag that ranges and inline elements share: from the
	// anchor run first..last, whose own node is given, toward the point;
	// the anchor itself while the point is inside its outline.
	static Selection* ExtendRun(Selection* anchor, GlyphsHilite* hilite, GlyphRef first, GlyphRef last,
	                            InlineableDisplayNode* backwardFrom, InlineableDisplayNode* forwardFrom, BPoint point);

	// The first (last) visible glyph of the node that shows text of the
	// document: generated text is left out, since a range must end in text
	// that editing can reach. Invalid when there is none.
	static GlyphRef DocumentGlyph(InlineableDisplayNode* node, bool fromStart);

	// The run spans more than one text.
	bool HasEmbeddedElement() const;
	GlyphRef FirstGlyph() const { return first; }
	GlyphRef LastGlyph() const { return last; }
	// Puts the text in place of the run; an empty text deletes it.
	void ReplaceText(String text, DisplayDirector* director);
	// A new action that puts the text in place of the characters from
	// start in the first glyph's text to end in the last one's: typing over
	// the run, trimmed to byte offsets inside its end glyphs (a match that
	// begins or ends inside a word).
	Action* ReplacingAction(String text, unsigned long start, unsigned long end, DisplayDirector* director);

	void Draw(View* view, BPoint origin) override;
	void AcceptKey(string_slice key, DisplayDirector* director) override;
	// The smallest enclosing node with a selection of its own that the run
	// does not already cover.
	void Promote(DisplayDirector* director) override;
	Selection* ExtendTo(BPoint point) override;
	Action* GetRestoreAction() override;
	bool CanCopy() override { return true; }
	// The characters, escaped, when the run is in one text; otherwise the
	// escaped ends of the two texts around the XML of the nodes between.
	String GetXMLCopy() override;
	String GetTextCopy() override;
	bool CanPaste() override { return true; }
	void Paste(String text, DisplayDirector* director) override;
	// The elements replace the run where they fit.
	void PasteXML(const PastedXML& xml, DisplayDirector* director) override;
	Rectangle Bounds() override;
	bool IsVisible(Rectangle visible) override;
	bool NeedsClip() override { return true; }
	bool ContainsPoint(BPoint point) override;
	BPoint DragStartPoint(BPoint toward) override;
	String TagName() override { return String(); }
	Rectangle TagSpecRect() override;
	// Wraps the run in a new element with that name.
	void TagNameChanged(String newName, DisplayDirector* director) override;
	void TagEditDone(DisplayDirector* director) override;

private:
	// ReplaceText, or with xml its nodes; false, with nothing done, when
	// they do not fit where the run is.
	bool Replace(String text, const PastedXML* xml, DisplayDirector* director);
	// What Replace does, from the byte offset start of the first text to
	// end of the last; null when the xml does not fit there.
	Action* BuildReplace(String text, const PastedXML* xml, DisplayDirector* director, unsigned long firstStart,
	                     unsigned long lastEnd);

	GlyphRef first;
	GlyphRef last;
	std::unique_ptr<GlyphsHilite> hilite;
};
