/*
 * Measures and draws a word as GetDisplayWord gives it, while carets and deletions go by the bytes
 * of the document text. Their place is the glyph's offset in the node plus the byte length or
 * start of a UTF-8 character, so a caret does not land inside one.
 */
#include "Word.h"

#include "TextDisplayNode.h"
#include "actions/BackCharsAction.h"
#include "WordWidths.h"
#include "app/Font.h"
#include "foundation/UTF8Utils.h"

#include <cstdint>

[[maybe_unused]] static constexpr bool useAssertions = true;

int Word::Width(Font* font)
{
	// Zero means not measured yet. The cache does not note the font, so UncacheWidth must come
	// before asking with a different one.
	if (cachedWidth != 0)
		return cachedWidth;
	int width = WordWidths::Measure(font, GetDisplayWord());
	// Widths too wide for the cache are measured each time.
	if (width <= INT16_MAX)
		cachedWidth = (int16_t) width;
	return width;
}

void Word::Draw(GlyphDrawContext* context)
{
	DrawText(context, GetDisplayWord());
}

int Word::LastCharStart() const
{
	// Steps back over continuation bytes: in "né", three bytes long, the index goes from 2 to 1.
	// Empty text starts at -1 and gives 0.
	int index = (int) text.length() - 1;
	while (index > 0 && !UTF8Utils::IsFirstByte(text.begin()[index]))
		--index;
	return index < 0 ? 0 : index;
}

int Word::FirstCharLength() const
{
	if (text.empty())
		return 0;
	return (int) UTF8Utils::BytesForNChars(text, 1);
}

Action* Word::DeleteFrontAction(TextDisplayNode* node)
{
	return new BackCharsAction(node->GetText(), node->OffsetOfGlyph(this), 1);
}

Action* Word::DeleteBackAction(TextDisplayNode* node)
{
	return new BackCharsAction(node->GetText(), node->OffsetOfGlyph(this) + LastCharStart(), 1);
}

Selection* Word::SelectionIntoFront(TextDisplayNode* node)
{
	return node->GetSelectionAtOffset(node->OffsetOfGlyph(this) + FirstCharLength());
}

Selection* Word::SelectionIntoBack(TextDisplayNode* node)
{
	return node->GetSelectionAtOffset(node->OffsetOfGlyph(this) + LastCharStart());
}

bool Word::ShouldBindBefore()
{
	static const char* const binders[] = {".", "...", "'", ",", "?", "!", ")", "]", ";", ":", "\""};
	for (const char* binder : binders) {
		if (string_slice(text) == binder)
			return true;
	}
	return false;
}

// Straight quotes and apostrophes are in both lists, since the same character may open or close.
bool Word::ShouldBindAfter()
{
	return string_slice(text) == "(" || string_slice(text) == "[" || string_slice(text) == "'" ||
	       string_slice(text) == "\"";
}
