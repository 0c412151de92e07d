#pragma once

#include "GlyphRef.h"
#include "TextSpan.h"

class Action;
class CompositeAction;
class ElementDisplayNode;
class Node;
class Text;

// Turns a drop of some glyphs, or of an inline element, at a point in a
// text into one composite action that moves (or copies) them there and
// keeps the spacing between words right on both sides: words never run
// together, and no double blank is left where the text was. Made on the
// stack by a destination, asked once for MakeAction, then dropped.
class GlyphsMover {
public:
	// A glyph range, first to last, dropped between destBefore and
	// destAfter, or onto the space destSpace; any of the three may be
	// invalid.
	GlyphsMover(GlyphRef first, GlyphRef last, GlyphRef destBefore, GlyphRef destSpace, GlyphRef destAfter, bool copy);
	// An inline element as a whole.
	GlyphsMover(ElementDisplayNode* element, GlyphRef destBefore, GlyphRef destSpace, GlyphRef destAfter, bool copy);

	// The new composite action, not yet done; null when moving would leave
	// everything where it is (a drop right beside the dragged text).
	Action* MakeAction();

	// The first (last) text inside the node, depth first; the node itself
	// is not looked at. Null when there is none.
	static Text* FirstTextIn(Node* node);
	static Text* LastTextIn(Node* node);

private:
	void ConfigureDest(GlyphRef srcBefore, GlyphRef first, GlyphRef last, GlyphRef srcAfter, GlyphRef before,
	                   GlyphRef space, GlyphRef after);
	// Every span still in use follows an edit.
	void Inserted(Text* text, unsigned long offset, unsigned long count);
	void Deleted(Text* text, unsigned long offset, unsigned long count);
	// Adds the action that copies or moves the span's characters to the
	// offset of the text, and follows it.
	void CarryChars(CompositeAction* composite, TextSpan& span, bool copyThem, Text* dest, unsigned long offset);
	void AddSpace(CompositeAction* composite, Text* text, unsigned long offset);
	void AddDelete(CompositeAction* composite, TextSpan& span);

	bool copy = false;
	bool sameText = false;
	bool moveNodes = false;
	// A move onto the source's own edge, which would change nothing.
	bool ontoItself = false;

	TextSpan srcSpaceBefore;
	TextSpan srcFirstText;
	TextSpan srcLastText;
	TextSpan srcSpaceAfter;
	TextSpan destBefore;
	TextSpan destSpace;
	TextSpan destAfter;
	// The first and the last byte of the dropped text, once it is in.
	TextSpan selStart;
	TextSpan selEnd;

	bool moveSpaceBefore = false;
	bool moveSpaceAfter = false;
	bool keepSpaceBefore = false;
	bool keepSpaceAfter = false;
	bool insertSpaceBefore = false;
	bool insertSpaceAfter = false;
	bool insertSourceSpace = false;

	Node* firstNode = nullptr;
	Node* lastNode = nullptr;
};
