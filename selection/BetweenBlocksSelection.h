#pragma once

#include "TagSelection.h"

class BlockableDisplayNode;
class Node;

// The caret between two child blocks of a block, drawn as a ">" at the
// blocks' left edge. Typing there starts a new block of the kind above,
// holding the typed text; a typed tag name inserts an empty element there.
class BetweenBlocksSelection : public TagSelection {
public:
	static constexpr int caretWidth = 6;
	static constexpr int caretHeight = 4;
	static constexpr int caretLineWidth = 2;
	static constexpr int tagXOffset = 8;
	static constexpr int tagYOffset = 8;

	// beforeBlock is the child after the caret; null after the last child.
	BetweenBlocksSelection(BlockableDisplayNode* parentBlock, BlockableDisplayNode* beforeBlock);

	BlockableDisplayNode* ParentBlock() const { return parentBlock; }
	BlockableDisplayNode* BeforeBlock() const { return beforeBlock; }

	// The caret's tip: halfway in the gap at the blocks' left edge.
	BPoint Point();
	// Where the caret stands in the document: the parent node and the
	// node after the caret (null at the end).
	Node* DocParentNode();
	Node* DocBeforeNode();
	void SelectForward(DisplayDirector* director);
	void SelectBackward(DisplayDirector* director);
	// A new block of the kind above the caret, holding the text.
	void InsertText(String text, DisplayDirector* director);

	void Draw(View* view, BPoint origin) override;
	void AcceptKey(string_slice key, DisplayDirector* director) override;
	// The parent block as a whole.
	void Promote(DisplayDirector* director) override;
	Selection* ExtendTo(BPoint point) override { return this; }
	Action* GetRestoreAction() override;
	bool CanPaste() override { return true; }
	void Paste(String text, DisplayDirector* director) override;
	// Blocks go in at the caret where they fit; other content goes into a
	// new block of the kind above, as typed text does.
	void PasteXML(const PastedXML& xml, DisplayDirector* director) override;
	Rectangle Bounds() override;
	bool IsVisible(Rectangle visible) override;
	bool NeedsClip() override { return false; }
	String TagName() override { return String(); }
	Rectangle TagSpecRect() override;
	// Inserts a new empty element of that tag at the caret.
	void TagNameChanged(String newName, DisplayDirector* director) override;
	void TagEditDone(DisplayDirector* director) override;

private:
	// The block just above the caret, or null.
	BlockableDisplayNode* PreviousBlock();

	BlockableDisplayNode* parentBlock;
	BlockableDisplayNode* beforeBlock;
};
