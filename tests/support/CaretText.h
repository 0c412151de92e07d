#pragma once

#include "display/ElementDisplayNode.h"
#include "display/Glyph.h"
#include "display/Space.h"
#include "display/TextDisplayNode.h"
#include "display/Word.h"
#include "selection/BetweenBlocksSelection.h"
#include "selection/BetweenGlyphsSelection.h"
#include "selection/BetweenWordsSelection.h"
#include "selection/CharacterSelection.h"
#include "selection/EmptyPlaceholderSelection.h"
#include "dom/Element.h"

#include <memory>
#include <string>

// A caret as readable text: its kind, its byte offset in its text and what
// stands on either side, e.g. "glyphs 3 [ab|cd]", "character 5 [caf|é]",
// "words 2 [ ]"; the caret between blocks with the blocks on either side,
// e.g. "blocks [p|h1]" ("~" for an anonymous block, nothing at an end); the
// caret of an empty element, e.g. "empty <em>"; "none" for no selection,
// "other" for one that is no caret.
inline std::string GlyphText(Glyph* glyph)
{
	if (!glyph)
		return "";
	if (dynamic_cast<Space*>(glyph))
		return " ";
	string_slice shown = glyph->ShownText();
	return std::string(shown.begin(), shown.end());
}

inline std::string BlockText(DisplayNode* block)
{
	if (!block)
		return "";
	if (auto* element = dynamic_cast<ElementDisplayNode*>(block)) {
		String tag = element->GetElement()->TagName();
		return std::string(tag.data(), tag.length());
	}
	return "~";
}

inline std::string CaretText(Selection* selection)
{
	if (!selection)
		return "none";
	if (auto* caret = dynamic_cast<BetweenBlocksSelection*>(selection)) {
		DisplayNode* before = caret->BeforeBlock();
		DisplayNode* previous = before ? before->PreviousSibling() : caret->ParentBlock()->LastChild();
		return "blocks [" + BlockText(previous) + "|" + BlockText(before) + "]";
	}
	if (auto* caret = dynamic_cast<EmptyPlaceholderSelection*>(selection)) {
		String tag = caret->GetElement()->TagName();
		return "empty <" + std::string(tag.data(), tag.length()) + ">";
	}
	if (auto* caret = dynamic_cast<CharacterSelection*>(selection)) {
		string_slice shown = caret->GetWord()->GetDisplayWord();
		unsigned int split = (unsigned int) caret->GetWord()->DocToDisplayOffset(caret->CharIndex());
		return "character " + std::to_string(caret->CaretOffset()) + " [" +
		       std::string(shown.begin(), shown.begin() + split) + "|" +
		       std::string(shown.begin() + split, shown.end()) + "]";
	}
	if (auto* caret = dynamic_cast<BetweenGlyphsSelection*>(selection))
		return "glyphs " + std::to_string(caret->CaretOffset()) + " [" + GlyphText(caret->GlyphBefore()) + "|" +
		       GlyphText(caret->GlyphAfter()) + "]";
	if (auto* caret = dynamic_cast<BetweenWordsSelection*>(selection))
		return "words " + std::to_string(caret->CaretOffset()) + " [ ]";
	return "other";
}

// The same for a new selection that the caller owned: it is destroyed.
inline std::string CaretTextOf(Selection* selection)
{
	std::unique_ptr<Selection> owned(selection);
	return CaretText(selection);
}
