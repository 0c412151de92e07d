/*
 * Finds the display of a DOM node at the moment an action needs it and sets the director's
 * selection from it. Apart from Clear, the selection changes only for a display in that director's
 * own tree. With a null director nothing is selected.
 */
#include "CaretPlacement.h"

#include "app/DisplayDirector.h"
#include "display/Space.h"
#include "display/TextDisplayNode.h"
#include "dom/Text.h"
#include "selection/BetweenWordsSelection.h"
#include "selection/Selection.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

// A display that is not in this director's tree (its text hidden, or out
// of the document) has no glyphs laid out to stand a caret on.
static bool IsShown(DisplayNode* display, DisplayDirector* director)
{
	return display && display->GetDisplayDirector() == director;
}

TextDisplayNode* CaretPlacement::DisplayOf(DisplayDirector* director, Text* text)
{
	if (!director || !text)
		return nullptr;
	// The cast gives null for a display of another kind, which callers treat as no display.
	return dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(text, true));
}

void CaretPlacement::Clear(DisplayDirector* director)
{
	if (director)
		director->SetSelection(nullptr);
}

bool CaretPlacement::AtOffset(DisplayDirector* director, Text* text, unsigned long offset)
{
	TextDisplayNode* display = DisplayOf(director, text);
	if (!display)
		return false;
	// A display outside the tree leaves the selection alone yet still returns true: the answer
	// tells whether a display exists, not whether the caret was placed.
	if (IsShown(display, director))
		director->SetSelection(display->GetSelectionAtOffset((int) offset));
	return true;
}

bool CaretPlacement::OnSpace(DisplayDirector* director, Text* text, unsigned long offset)
{
	TextDisplayNode* display = DisplayOf(director, text);
	// Unlike AtOffset, this answers false for a display outside the tree, so true means the
	// selection was set.
	if (!IsShown(display, director))
		return false;
	Space* space = dynamic_cast<Space*>(display->GlyphAtOffset(offset));
	if (!space)
		return false;
	director->SetSelection(new BetweenWordsSelection(display, space));
	return true;
}

void CaretPlacement::SelectWhole(DisplayDirector* director, Node* node)
{
	// Without a director the display is null, which IsShown rejects before anything is
	// dereferenced.
	DisplayNode* display = director ? director->DisplayNodeFor(node, true) : nullptr;
	if (IsShown(display, director))
		director->SetSelection(display->GetSelection());
}

void CaretPlacement::AtStartOf(DisplayDirector* director, Node* node)
{
	DisplayNode* display = director ? director->DisplayNodeFor(node, true) : nullptr;
	if (IsShown(display, director))
		director->SetSelection(display->StartSelection());
}
