/*
 * Walks a DOM subtree in document order and collects its text, asking the director for display
 * nodes to decide what counts. White space is held back as a pending flag until another character
 * follows, across text nodes too. A block element closes the open paragraph before and after its
 * children, and GetString() joins the closed paragraphs with the text still open.
 */
#include "ShownText.h"

#include "app/DisplayDirector.h"
#include "display/DisplayType.h"
#include "display/TextDisplayNode.h"
#include "dom/NodeType.h"
#include "dom/Text.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

static bool IsWhiteSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void ShownText::AddCharacters(string_slice characters, bool preformatted)
{
	for (char c : characters) {
		if (!preformatted && IsWhiteSpace(c)) {
			pendingSpace = true;
			continue;
		}
		// The blank waits for a later character: "a " followed by " b" in the next text node gives
		// "a b", and white space at the start of a block gives nothing.
		if (pendingSpace && !current.empty())
			current += ' ';
		pendingSpace = false;
		current += c;
	}
}

void ShownText::AddNode(Node* node)
{
	unsigned short type = node->NodeType();
	if (type == NodeType::Text || type == NodeType::CDATASection) {
		auto* text = static_cast<Text*>(node);
		auto* display = dynamic_cast<TextDisplayNode*>(director->DisplayNodeFor(node, false));
		// White space between blocks is not shown; other text is.
		if (!display && text->IsIgnorableWhitespace())
			return;
		AddCharacters(text->Data(), display && display->IsPreSpace());
		return;
	}
	if (type != NodeType::Element)
		return;
	DisplayNode* display = director->DisplayNodeFor(node, false);
	// An element the stylesheet hides has no display.
	if (!display)
		return;
	bool block = display->GetDisplayType() == DisplayType::Block;
	if (block)
		BreakBlock();
	for (Node* child = node->FirstChild(); child; child = child->NextSibling())
		AddNode(child);
	if (block)
		BreakBlock();
}

void ShownText::BreakBlock()
{
	// Nested blocks that begin together call this several times in a row; skipping the empty text
	// keeps them from adding extra blank lines.
	if (!current.empty())
		paragraphs.push_back(current);
	current.clear();
	pendingSpace = false;
}

String ShownText::GetString() const
{
	std::string joined;
	for (const std::string& paragraph : paragraphs) {
		if (!joined.empty())
			joined += "\n\n";
		joined += paragraph;
	}
	if (!current.empty()) {
		if (!joined.empty())
			joined += "\n\n";
		joined += current;
	}
	String result{string_slice(joined.data(), joined.data() + joined.size())};
	result.detach();
	return result;
}
