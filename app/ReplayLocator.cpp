/*
 * Finds the view point a replay step aims at, given either a shown text or an element path. For
 * text, the display tree is flattened into one string with a box for each character, and the
 * match's boxes give the point; for a path, the DOM is walked and the element's block gives it.
 * Both work in document coordinates, which Locate converts to the view's and checks against the
 * visible document area. Nothing is scrolled here, so a target out of sight is a failure with a
 * reason.
 */
#include "ReplayLocator.h"

#include "DisplayDirector.h"
#include "Font.h"
#include "Rectangle.h"
#include "ReplayScript.h"
#include "display/BlockableDisplayNode.h"
#include "display/DocumentDisplayNode.h"
#include "display/Glyph.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "foundation/UTF8Utils.h"
#include "sources/DocumentSource.h"

#include <algorithm>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// One shown character's place in document coordinates: the columns from
// left up to right (not included), the top of its text on the line, and
// which line of which leaf block that is.
struct CharBox {
	int left;
	int right;
	int top;
	int lineHeight;
	// Borrowed from the display tree. Together with line it tells LocateText whether two
	// characters share a line.
	BlockableDisplayNode* block;
	int line;
};

// What a display tree shows as one string, and the box of each character;
// boxOfByte holds -1 for the line breaks that keep leaf blocks apart.
struct ShownText {
	std::string text;
	// Runs parallel to text, one entry per byte, so a find position indexes it directly; the two
	// bytes of "ö" hold the same box index.
	std::vector<int> boxOfByte;
	std::vector<CharBox> boxes;

	void AddSeparator()
	{
		// No break at the very start and no two in a row, so nested or empty blocks add nothing.
		if (!text.empty() && text.back() != '\n') {
			text += '\n';
			boxOfByte.push_back(-1);
		}
	}

	void AddChar(string_slice character, const CharBox& box)
	{
		text.append(character.begin(), character.end());
		// The current size is the index the box gets when it is pushed next, so this must come
		// first.
		boxOfByte.insert(boxOfByte.end(), character.length(), (int) boxes.size());
		boxes.push_back(box);
	}
};

BlockableDisplayNode* LeafBlockOf(DisplayNode* node)
{
	// The search begins at the parent; the node itself is not considered.
	for (DisplayNode* up = node->Parent(); up; up = up->Parent()) {
		if (up->IsLeafBlock())
			return up->AsBlockableDisplayNode();
	}
	return nullptr;
}

// The characters a glyph shows: its drawn text, or what its blank, tab or
// line break stands for.
std::string CharsOf(Glyph* glyph, bool* measured)
{
	// Measured tells AddText whether the width follows from the drawn letters or must be divided
	// among blanks.
	string_slice shown = glyph->ShownText();
	*measured = !shown.empty();
	if (*measured)
		return std::string(shown.begin(), shown.end());
	if (glyph->IsLineBreak())
		return "\n";
	if (glyph->IsTab())
		return "\t";
	if (glyph->IsPreSpace())
		return std::string((size_t) std::max(1, glyph->NumCharsInText()), ' ');
	if (glyph->IsWhitespace())
		return " ";
	// Glyphs that show nothing get no box; AddText skips them.
	return std::string();
}

void AddText(TextDisplayNode* node, ShownText& shown)
{
	BlockableDisplayNode* block = LeafBlockOf(node);
	Font* font = node->CurFont();
	if (!block || !font)
		return;
	int blockLeft = block->LeftSpace();
	int blockTop = block->Top();
	for (Glyph* glyph : node->Glyphs()) {
		bool measured = false;
		std::string chars = CharsOf(glyph, &measured);
		if (chars.empty())
			continue;
		int x = blockLeft + glyph->GetX();
		int width = glyph->Width(font);
		int count = (int) UTF8Utils::CharsInString(chars.c_str());
		int index = 0;
		for (size_t at = 0; at < chars.size(); ++index) {
			size_t length = UTF8Utils::BytesForChar((unsigned char) chars[at]);
			int from = 0;
			int to = width;
			// Letters of a word by the widths of the text up to them; the
			// blanks of a run share its width.
			if (measured && count > 1) {
				// Both edges are measured from the start of the word, so one letter's right edge
				// is the next one's left. The last letter keeps the glyph's full width as its
				// right edge.
				from = font->WidthOf(string_slice(chars.data(), chars.data() + at));
				if (at + length < chars.size())
					to = font->WidthOf(string_slice(chars.data(), chars.data() + at + length));
			}
			else if (!measured) {
				// Multiplying before dividing leaves no gaps: three blanks in 10 pixels get 0 to
				// 3, 3 to 6 and 6 to 10.
				from = width * index / count;
				to = width * (index + 1) / count;
			}
			shown.AddChar(string_slice(chars.data() + at, chars.data() + at + length),
			              {x + from, x + to, blockTop + glyph->GetY(), font->LineHeight(), block, glyph->GetLine()});
			at += length;
		}
	}
}

void Collect(DisplayNode* node, ShownText& shown)
{
	// The break keeps a search from matching across two blocks as if their texts were joined.
	if (node->IsLeafBlock())
		shown.AddSeparator();
	if (TextDisplayNode* text = dynamic_cast<TextDisplayNode*>(node))
		AddText(text, shown);
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling())
		Collect(child, shown);
}

std::string Quoted(const std::string& text)
{
	return "\"" + text + "\"";
}

std::string Times(int count)
{
	return count == 1 ? "once" : std::to_string(count) + " times";
}

}  // namespace

bool ReplayLocator::Locate(const ReplayStep& step, BPoint* point, std::string* reason)
{
	BPoint docPoint;
	bool found =
		step.target == ReplayStep::AtText ? LocateText(step, &docPoint, reason) : LocateBlock(step, &docPoint, reason);
	if (!found)
		return false;
	*point = director->DocToView(docPoint);
	// Scripts say where the window is scrolled; a point outside the
	// document area would click a margin or nothing.
	Rectangle area = director->DocRect();
	if (!area.Contains(*point)) {
		// Height is judged first, so a point both above and to the left is called "above". The
		// last case needs no test, as the point is known to lie outside.
		const char* side = point->y < area.top      ? "above"
		                   : point->y > area.bottom ? "below"
		                   : point->x < area.left   ? "left of"
		                                            : "right of";
		*reason = (step.target == ReplayStep::AtText ? Quoted(step.address) : step.address) + " is out of sight, " +
		          side + " the document area";
		return false;
	}
	return true;
}

bool ReplayLocator::LocateText(const ReplayStep& step, BPoint* docPoint, std::string* reason)
{
	ShownText shown;
	if (DocumentDisplayNode* root = director->GetDocDisplayNode())
		Collect(root, shown);
	int count = 0;
	size_t found = std::string::npos;
	// Advancing by one byte counts overlapping matches too: "aa" occurs twice in "aaa". The search
	// goes on past the wanted occurrence, which is counted from 1.
	for (size_t at = shown.text.find(step.address); at != std::string::npos;
	     at = shown.text.find(step.address, at + 1)) {
		if (++count == step.occurrence)
			found = at;
	}
	if (found == std::string::npos) {
		*reason = Quoted(step.address) +
		          (count == 0 ? " is not shown" : " is shown " + Times(count) + ", not " + Times(step.occurrence));
		return false;
	}
	const CharBox& first = shown.boxes[(size_t) shown.boxOfByte[found]];
	// The last byte of the match leads to its last character, even when that takes several bytes.
	const CharBox& last = shown.boxes[(size_t) shown.boxOfByte[found + step.address.size() - 1]];
	if (step.anchor == ReplayStep::Start) {
		*docPoint = BPoint((float) first.left, (float) (first.top + first.lineHeight / 2));
		return true;
	}
	// Right is not part of the character, so the point goes one column before it, but not left of
	// a character without width.
	if (step.anchor == ReplayStep::End) {
		*docPoint = BPoint((float) std::max(last.left, last.right - 1), (float) (last.top + last.lineHeight / 2));
		return true;
	}
	// The middle is halfway between the outer edges, which means something only when both
	// characters are on the same line.
	if (first.block != last.block || first.line != last.line) {
		*reason = Quoted(step.address) + " runs over two lines: aim at its start or its end";
		return false;
	}
	*docPoint = BPoint((float) ((first.left + last.right) / 2), (float) (first.top + first.lineHeight / 2));
	return true;
}

bool ReplayLocator::LocateBlock(const ReplayStep& step, BPoint* docPoint, std::string* reason)
{
	std::vector<ReplayScript::ElementPathStep> path;
	if (!ReplayScript::ParseElementPath(step.address, &path, reason))
		return false;
	Document* document = director->GetDocSource() ? director->GetDocSource()->GetDocument() : nullptr;
	// The path starts below the root element, which it doesn't name.
	Element* element = document ? document->DocumentElement() : nullptr;
	std::string walked;
	for (const ReplayScript::ElementPathStep& part : path) {
		Node* child = element ? element->FirstChild() : nullptr;
		int seen = 0;
		for (; child; child = child->NextSibling()) {
			// Only children with the part's name are counted, from 1: in "p[2]" other elements
			// between the two don't matter. The order of the tests matters, as seen must grow only
			// on a name match.
			if (child->NodeType() == NodeType::Element &&
			    static_cast<Element*>(child)->TagName() == part.name.c_str() && ++seen == part.index)
				break;
		}
		// Extended before the check, so the reason names the path down to the first part that is
		// missing.
		walked += (walked.empty() ? "" : "/") + part.name + "[" + std::to_string(part.index) + "]";
		if (!child) {
			*reason = "the document has no element " + walked;
			return false;
		}
		element = static_cast<Element*>(child);
	}
	DisplayNode* node = director->DisplayNodeFor(element, false);
	DisplayNode* top = node;
	// Climbs to the top to make sure the display hangs in the tree the director shows now; one
	// belonging elsewhere is refused.
	while (top && top->Parent())
		top = top->Parent();
	BlockableDisplayNode* block =
		node && node->GetDisplayType() == DisplayType::Block && top == director->GetDocDisplayNode()
			? node->AsBlockableDisplayNode()
			: nullptr;
	if (!block) {
		*reason = step.address + " is not shown as a block";
		return false;
	}
	// Each anchor but End aims at the block's left edge.
	int left = block->LeftSpace();
	int y = 0;
	switch (step.anchor) {
		case ReplayStep::End:
			// Left 40 and width 100 give 139, the last column inside.
			left += std::max(0, block->Width() - 1);
			[[fallthrough]];
		case ReplayStep::Start:
			if (block->Height() <= 0) {
				*reason = step.address + " takes no room";
				return false;
			}
			// Bottom is the first row past the block, so End aims one row higher.
			y = step.anchor == ReplayStep::Start ? block->Top() : block->Bottom() - 1;
			break;
		case ReplayStep::Above: {
			BlockableDisplayNode* before =
				node->PreviousSibling() ? node->PreviousSibling()->AsBlockableDisplayNode() : nullptr;
			// Without a block before it the gap is empty, and the step is refused.
			int gapTop = before ? before->Bottom() : block->Top();
			if (block->Top() - gapTop < 1) {
				*reason = "there is no gap above " + step.address;
				return false;
			}
			y = (gapTop + block->Top()) / 2;
			break;
		}
		default: {
			// Below the last block of its parent, its bottom margin is the gap.
			BlockableDisplayNode* after = node->NextSibling() ? node->NextSibling()->AsBlockableDisplayNode() : nullptr;
			int gapBottom = after ? after->Top() : block->Bottom() + block->BottomMargin();
			if (gapBottom - block->Bottom() < 1) {
				*reason = "there is no gap below " + step.address;
				return false;
			}
			// Rounds down, so a gap of one row, from 80 to 81, gives 80, which is still in the
			// gap.
			y = (block->Bottom() + gapBottom) / 2;
			break;
		}
	}
	*docPoint = BPoint((float) left, (float) y);
	return true;
}
