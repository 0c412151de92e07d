/*
 * Writes a display tree as indented text by walking it depth first, a parent's line before those
 * of its children. Layout is finished once, at the root; the recursion then only reads the nodes
 * and appends to one string that the levels share. What a line holds depends on the node: a tag
 * for an element, quoted text and font for a text, geometry for a block. Glyph and misspelling
 * lines follow their text, one step deeper.
 */
#include "DisplayTreeDump.h"

#include "BlockableDisplayNode.h"
#include "DisplayElementNode.h"
#include "ElementDisplayNode.h"
#include "Glyph.h"
#include "TextDisplayNode.h"
#include "app/DisplayDirector.h"
#include "app/Font.h"
#include "dom/Element.h"
#include "dom/Text.h"

#include <cstdio>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Line breaks and tabs shown as escapes keep each entry on one line.
void AppendQuoted(std::string& out, string_slice text)
{
	out += '"';
	// The loop goes byte by byte: no byte of a multi-byte UTF-8 character equals an ASCII one, so
	// such characters pass through whole.
	for (char c : text) {
		if (c == '\n')
			out += "\\n";
		else if (c == '\r')
			out += "\\r";
		else if (c == '\t')
			out += "\\t";
		else if (c == '"')
			out += "\\\"";
		else
			out += c;
	}
	out += '"';
}

void AppendFormat(std::string& out, const char* format, int a, int b = 0, int c = 0, int d = 0, int e = 0, int f = 0)
{
	// Formats take numbers only, and the longest one used here stays well under 160 bytes with six
	// full-length ints. Arguments a format does not name are ignored, hence the zero defaults.
	char buffer[160];
	snprintf(buffer, sizeof(buffer), format, a, b, c, d, e, f);
	out += buffer;
}

}  // namespace

std::string DisplayTreeDump::Dump(DisplayNode* root, bool withGlyphs)
{
	std::string out;
	// The geometry shown is the whole layout's: what still waits to be
	// laid out is laid out first.
	if (DisplayDirector* director = root ? root->GetDisplayDirector() : nullptr)
		director->FinishLayout();
	if (root)
		DumpNode(out, root, 0, withGlyphs);
	return out;
}

void DisplayTreeDump::DumpNode(std::string& out, DisplayNode* node, int depth, bool withGlyphs)
{
	// Two spaces a level: a node at depth 3 starts after 6 spaces, its glyph lines after 8.
	out.append((size_t) depth * 2, ' ');
	out += node->ClassName();
	if (ElementDisplayNode* element = dynamic_cast<ElementDisplayNode*>(node)) {
		out += " <";
		out += std::string(string_slice(element->GetElement()->TagName()).begin(),
		                   string_slice(element->GetElement()->TagName()).end());
		out += '>';
	}
	// Texts are told apart before the display type is asked, so a text's line never says block or
	// inline.
	TextDisplayNode* text = dynamic_cast<TextDisplayNode*>(node);
	if (text) {
		out += ' ';
		AppendQuoted(out, text->GetText() ? string_slice(text->GetText()->Data()) : string_slice());
		if (Font* font = text->CurFont()) {
			out += " font=";
			AppendQuoted(out, font->Family());
			AppendFormat(out, " %d", font->Size());
			if (font->Style() & Font::Bold)
				out += " bold";
			if (font->Style() & Font::Italic)
				out += " italic";
		}
		if (text->IsPreSpace())
			out += " pre";
	}
	else if (node->GetDisplayType() == DisplayType::Block) {
		BlockableDisplayNode* block = node->AsBlockableDisplayNode();
		out += node->IsLeafBlock() ? " leaf" : " block";
		AppendFormat(out, " top=%d height=%d left=%d width=%d margins=%d/%d", block->Top(), block->Height(),
		             block->LeftSpace(), block->Width(), block->TopMargin(), block->BottomMargin());
	}
	else
		out += " inline";
	out += '\n';

	if (text && withGlyphs) {
		for (Glyph* glyph : text->Glyphs()) {
			out.append((size_t) depth * 2 + 2, ' ');
			out += glyph->ClassName();
			string_slice shown = glyph->ShownText();
			if (!shown.empty()) {
				out += ' ';
				AppendQuoted(out, shown);
			}
			// A width can only be measured with a font; without one the glyph shows w=0.
			AppendFormat(out, " x=%d y=%d line=%d w=%d", glyph->GetX(), glyph->GetY(), glyph->GetLine(),
			             text->CurFont() ? glyph->Width(text->CurFont()) : 0);
			out += '\n';
		}
		// The words marked as misspelled, where their wave is drawn.
		string_slice data = text->GetText() ? string_slice(text->GetText()->Data()) : string_slice();
		// A range ends just past its last byte: start 4 and end 9 show the 5 bytes from offset 4.
		for (const TextDisplayNode::MisspelledPlace& place : text->MisspelledPlaces()) {
			out.append((size_t) depth * 2 + 2, ' ');
			out += "Misspelled ";
			AppendQuoted(out, data.substr(place.range.start, place.range.end - place.range.start));
			AppendFormat(out, " x=%d y=%d line=%d w=%d", place.x, place.y, place.line, place.width);
			out += '\n';
		}
	}
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling())
		DumpNode(out, child, depth + 1, withGlyphs);
}
