#pragma once

class DisplayNode;
class Glyph;
class TextDisplayNode;

// A glyph and the text node that holds it; both null in the default value.
// Valid only while both live.
class GlyphRef {
public:
	GlyphRef() = default;
	GlyphRef(TextDisplayNode* textNode, Glyph* glyph) : textNode(textNode), glyph(glyph) {}

	void Set(TextDisplayNode* newTextNode, Glyph* newGlyph)
	{
		textNode = newTextNode;
		glyph = newGlyph;
	}
	TextDisplayNode* GetTextNode() const { return textNode; }
	Glyph* GetGlyph() const { return glyph; }
	bool IsValid() const { return textNode && glyph; }
	bool operator==(const GlyphRef& other) const { return textNode == other.textNode && glyph == other.glyph; }
	bool operator!=(const GlyphRef& other) const { return !(*this == other); }

	// Byte offsets of the glyph in its node's DOM text.
	int StartOffset() const;
	int EndOffset() const;
	// The nearest node that is both text nodes or an ancestor of both;
	// null when they are in different trees.
	DisplayNode* CommonAncestorWith(const GlyphRef& other) const;

private:
	TextDisplayNode* textNode = nullptr;
	Glyph* glyph = nullptr;
};
