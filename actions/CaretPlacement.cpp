#include "CaretPlacement.h"

#include "app/DisplayDirector.h"
#include "display/TextDisplayNode.h"
#include "dom/Text.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

TextDisplayNode* CaretPlacement::DisplayOf(DisplayDirector* director, Text* text)
{
	if (!director || !text)
		return nullptr;
	return dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(text, true));
}

void CaretPlacement::Clear(DisplayDirector* director)
{
	if (director)
		director->SetSelection(nullptr);
}

bool CaretPlacement::AtOffset(DisplayDirector* director, Text* text, unsigned long offset)
{
	// Carets are made by the text displays once they can make them.
	return DisplayOf(director, text) != nullptr;
}

bool CaretPlacement::OnSpace(DisplayDirector* director, Text* text, unsigned long offset)
{
	return DisplayOf(director, text) != nullptr;
}

void CaretPlacement::SelectWhole(DisplayDirector* director, Node* node)
{
}

void CaretPlacement::AtStartOf(DisplayDirector* director, Node* node)
{
}
