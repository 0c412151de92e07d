#pragma once

#include "Destination.h"
#include "InlineArrow.h"

class Space;
class TextDisplayNode;

// A drop onto the space between two words of a text.
class SpaceDestination : public Destination {
public:
	SpaceDestination(Selection* selection, TextDisplayNode* textNode, Space* space);

	Rectangle ArrowBounds() override { return arrow.Bounds(); }
	void DrawArrow(View* view, BPoint origin) override { arrow.Draw(view, origin); }
	Action* GetMoveAction() override { return MakeMoveAction(false); }
	Action* GetCopyAction() override { return MakeMoveAction(true); }

	TextDisplayNode* GetTextNode() const { return textNode; }
	Space* GetSpace() const { return space; }
	const InlineArrow& Arrow() const { return arrow; }

private:
	Action* MakeMoveAction(bool copy);
	// The arrow's drop point: the baseline in the middle of the space.
	static BPoint DropPoint(TextDisplayNode* textNode, Space* space);

	TextDisplayNode* textNode;
	Space* space;
	InlineArrow arrow;
};
