#pragma once

class DisplayDirector;
class Node;
class Text;
class TextDisplayNode;

// How the editing actions reach the display when they run: they hold DOM
// nodes and byte offsets, and find the display nodes only then, since an
// edit rebuilds them.
class CaretPlacement {
public:
	// The display of the text, made when it has none; null when the text
	// cannot be shown.
	static TextDisplayNode* DisplayOf(DisplayDirector* director, Text* text);
	// Drops the selection before the document changes under it.
	static void Clear(DisplayDirector* director);
	// The caret at the byte offset of the text; without a display for the
	// text nothing is selected. Answers whether there was a display.
	static bool AtOffset(DisplayDirector* director, Text* text, unsigned long offset);
	// The caret on the space that starts at the byte offset; false when
	// the text has no display or no space starts there.
	static bool OnSpace(DisplayDirector* director, Text* text, unsigned long offset);
	// The node selected as a whole, when its display has such a selection.
	static void SelectWhole(DisplayDirector* director, Node* node);
	// The caret where one enters the node from its start.
	static void AtStartOf(DisplayDirector* director, Node* node);
};
