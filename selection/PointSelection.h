#pragma once

#include "TagSelection.h"

class Element;
class Glyph;
class TextDisplayNode;

// A caret in a text node. It draws itself as a small "^" under the
// baseline, builds the actions that Return makes, and moves to the texts
// and blocks around its own.
class PointSelection : public TagSelection {
public:
	static constexpr int caretWidth = 4;
	static constexpr int caretHeight = 6;
	static constexpr int tagXOffset = -7;
	static constexpr int tagYOffset = 8;

	explicit PointSelection(TextDisplayNode* textNode);

	void Draw(View* view, BPoint origin) override;
	// Tag entry only; the kinds take every other key.
	void AcceptKey(string_slice key, DisplayDirector* director) override;
	Rectangle Bounds() override;
	bool IsVisible(Rectangle visible) override;
	bool NeedsClip() override { return false; }
	String TagName() override { return String(); }
	Rectangle TagSpecRect() override;
	void TagNameChanged(String newName, DisplayDirector* director) override;
	void TagEditDone(DisplayDirector* director) override;
	// The elements go into the text at the caret where they fit.
	void PasteXML(const PastedXML& xml, DisplayDirector* director) override;

	// The caret's point on the baseline, in document coordinates.
	virtual BPoint Point() = 0;
	// A new element with that tag at the caret.
	virtual void InsertTag(String tagName, DisplayDirector* director) = 0;
	// Whether each arm of the caret slants outward.
	virtual bool CaretOutLeft() { return true; }
	virtual bool CaretOutRight() { return true; }
	// The caret's byte offset in its text.
	virtual unsigned long CaretOffset() = 0;

	TextDisplayNode* GetTextNode() const { return textNode; }

	// To the first caret after (before) this text, or between the blocks
	// met on the way; nothing at the end (start) of the document.
	void SelectPastText(DisplayDirector* director);
	void SelectBeforeText(DisplayDirector* director);
	// To the end of the word that the glyph ends (the start of the word it
	// starts): the caret after it (before it), or the space there.
	void SelectPastWord(Glyph* glyph, DisplayDirector* director);
	void SelectBeforeWord(Glyph* glyph, DisplayDirector* director);
	// Splits the paragraph at the offset (a new line in preformatted text).
	void HandleReturn(unsigned long offset, DisplayDirector* director);
	bool IsInFirstTextOfBlock();
	bool IsInLastTextOfBlock();
	// The element of the leaf block the caret is in.
	Element* EnclosingLeafBlockElement();

protected:
	// Tag entry takes the key: an editor is open, or Tab outside
	// preformatted text.
	bool IsTagEntryKey(string_slice key);
	// The option (Ctrl or Alt) modifier of the window's last event.
	static bool OptionKeyDown(DisplayDirector* director);
	// Makes the selection current and scrolls to it; null changes nothing.
	static void Select(Selection* selection, DisplayDirector* director);
	// The baseline point after the inline content before this empty text
	// in its block, or at the block's start.
	BPoint EmptyTextPoint();

	TextDisplayNode* textNode;
	int ascent;
};
