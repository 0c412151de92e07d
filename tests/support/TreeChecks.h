#pragma once

#include "app/DisplayDirector.h"
#include "app/RenderDirector.h"
#include "display/DisplayTreeDump.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "style/EditStylesheet.h"
#include "tests/support/MemorySource.h"

#include <memory>
#include <string>

// Checks of a tree after an edit, shared by the random edit tests.
namespace TreeChecks {

// A copy of a document, empty texts and all (which XML text would lose).
using CopySource = ::MemorySource;

// The display tree a fresh director builds for the same document (the
// stylesheet of its root element when none is given).
inline std::string FreshDump(Document* document, EditStylesheet* stylesheet, int width)
{
	CopySource copy(document);
	RenderDirector fresh(&copy, width + 2 * RenderDirector::pageHMargin, stylesheet);
	return DisplayTreeDump::Dump(fresh.GetDocDisplayNode(), true);
}

// Whether the tree shows a text of white space alone among blocks. It is
// kept while the user edits (the caret may stand in it), where a fresh
// build leaves it out.
inline bool ShowsBlankLooseText(DisplayNode* node)
{
	for (DisplayNode* child = node->FirstChild(); child; child = child->NextSibling()) {
		auto* text = dynamic_cast<TextDisplayNode*>(child);
		if (text && std::string(node->ClassName()) == "GeneratedLeafBlock" && text->GetText()->IsIgnorableWhitespace())
			return true;
		if (!text && ShowsBlankLooseText(child))
			return true;
	}
	return false;
}

// An element the stylesheet does not show: its texts need no display (a
// page's head once the root is renamed and another stylesheet applies).
inline bool IsHiddenElement(Node* node, DisplayDirector* director)
{
	auto* element = dynamic_cast<Element*>(node);
	EditStylesheet* stylesheet = director ? director->GetStylesheet() : nullptr;
	return element && stylesheet && stylesheet->PropertyForElement("display", element->TagName()) == "none";
}

// The DOM texts with something to show that have no display in the tree.
inline std::string UnshownTexts(Node* node, DisplayDirector* director)
{
	std::string unshown;
	for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
		if (auto* text = dynamic_cast<Text*>(child)) {
			auto* display = dynamic_cast<TextDisplayNode*>(text->GetChangeClient());
			if (!text->IsIgnorableWhitespace() && (!display || display->GetDisplayDirector() != director)) {
				string_slice data = text->Data();
				unshown += "[" + std::string(data.begin(), data.end()) + "]";
			}
		}
		else if (!IsHiddenElement(child, director))
			unshown += UnshownTexts(child, director);
	}
	return unshown;
}

// Where two dumps part: the first line that differs, with the lines before
// it; empty when they are the same.
inline std::string FirstDifference(const std::string& shown, const std::string& fresh)
{
	if (shown == fresh)
		return std::string();
	size_t at = 0, lineStart = 0;
	while (at < shown.size() && at < fresh.size() && shown[at] == fresh[at]) {
		if (shown[at] == '\n')
			lineStart = at + 1;
		at++;
	}
	size_t contextStart = lineStart;
	for (int lines = 0; contextStart > 0 && lines < 4; lines++)
		contextStart =
			shown.rfind('\n', contextStart - 2) == std::string::npos ? 0 : shown.rfind('\n', contextStart - 2) + 1;
	auto line = [&](const std::string& text) {
		size_t end = text.find('\n', lineStart);
		return text.substr(lineStart, end == std::string::npos ? std::string::npos : end - lineStart);
	};
	return shown.substr(contextStart, lineStart - contextStart) + "shown: " + line(shown) + "\nfresh: " + line(fresh);
}

// The first broken link between a node and its children, or empty: each
// child names the node as its parent, siblings name each other, and the
// node's first and last child are the ends of that chain.
inline std::string BrokenLinks(Node* node)
{
	Node* previous = nullptr;
	for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
		if (child->ParentNode() != node)
			return "a child of " + std::string(node->NodeName().data(), node->NodeName().length()) +
			       " names another parent";
		if (child->PreviousSibling() != previous)
			return "a child of " + std::string(node->NodeName().data(), node->NodeName().length()) +
			       " names another previous sibling";
		std::string below = BrokenLinks(child);
		if (!below.empty())
			return below;
		previous = child;
	}
	if (node->LastChild() != previous)
		return "the last child of " + std::string(node->NodeName().data(), node->NodeName().length()) +
		       " is not the end of its chain";
	return std::string();
}

}  // namespace TreeChecks
