/*
 * Prints a subtree by recursion between two functions. TreeDump words one node and leaves what
 * lies below it to ChildrenDump, which calls TreeDump again for each child and joins the results
 * with blanks.
 */
#include "TreeDump.h"

#include "dom/Element.h"
#include "dom/NamedNodeMap.h"
#include "tests/support/StringPrinting.h"

// Writes a line feed as a backslash and n, so a text with several lines stays on one line of the
// dump.
static std::string Quoted(const String& text)
{
	std::string out = "\"";
	for (char c : string_slice(text)) {
		if (c == '\n')
			out += "\\n";
		else if (c == '"')
			out += "\\\"";
		else
			out += c;
	}
	return out + "\"";
}

std::string ChildrenDump(Node* node)
{
	std::string out;
	for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
		if (!out.empty())
			out += " ";
		out += TreeDump(child);
	}
	return out;
}

std::string TreeDump(Node* node)
{
	switch (node->NodeType()) {
		case NodeType::Element: {
			std::string out = "E:" + Str(node->NodeName());
			NamedNodeMap* attributes = node->Attributes();
			if (attributes->Length() > 0) {
				out += "{";
				for (unsigned long i = 0; i < attributes->Length(); ++i) {
					Node* attr = attributes->Item(i);
					if (i > 0)
						out += " ";
					// Dumps the attribute's children, not its value, so a text x followed by a
					// reference ent shows as T"x" &ent.
					out += Str(attr->NodeName()) + "=" + ChildrenDump(attr);
				}
				out += "}";
			}
			if (node->HasChildNodes())
				out += "(" + ChildrenDump(node) + ")";
			return out;
		}
		case NodeType::Text:
			return "T" + Quoted(node->NodeValue());
		case NodeType::CDATASection:
			return "C" + Quoted(node->NodeValue());
		case NodeType::Comment:
			return "!" + Quoted(node->NodeValue());
		case NodeType::ProcessingInstruction:
			return "?" + Str(node->NodeName()) + Quoted(node->NodeValue());
		case NodeType::EntityReference:
			return "&" + Str(node->NodeName());
		// Documents and fragments land here, and their parentheses stay even without children.
		default:
			return "#" + Str(node->NodeName()) + "(" + ChildrenDump(node) + ")";
	}
}
