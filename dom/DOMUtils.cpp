/*
 * Collects text and steps through the tree by following child, sibling and parent links. Gathering
 * text recurses as deep as the tree goes, while NextInTree climbs the parent links instead and
 * keeps no state between steps.
 */
#include "DOMUtils.h"

#include "Node.h"
#include "foundation/qstring.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// Gathers the pieces; a single piece is handed back shared, not copied.
class Gatherer {
public:
	void Add(const String& piece)
	{
		// Empty pieces are not counted, so one real piece among them is still returned shared.
		if (piece.empty())
			return;
		if (pieces == 0)
			first = piece;
		else {
			if (pieces == 1)
				joined = string_slice(first);
			joined.makeRoom(piece.length());
			joined += string_slice(piece);
		}
		++pieces;
	}

	String Result() const
	{
		if (pieces <= 1)
			return first;
		String result{string_slice(joined)};
		// The joined buffer dies with the gatherer, so the result must not lean on it.
		result.detach();
		return result;
	}

	void Walk(Node* node)
	{
		for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
			if (child->NodeType() == NodeType::Text)
				Add(child->NodeValue());
			else
				Walk(child);
		}
	}

private:
	int pieces = 0;
	String first;
	qstring joined;
};

}  // namespace

String DOMUtils::NodeContents(Node* node)
{
	if (node->NodeType() == NodeType::Text)
		return node->NodeValue();
	Gatherer gatherer;
	gatherer.Walk(node);
	return gatherer.Result();
}

Node* DOMUtils::NextInTree(const Node* node, const Node* root)
{
	if (Node* child = node->FirstChild())
		return child;
	// Climbs until an ancestor has a next sibling. In root(a(b), c), b climbs to a and yields c; c
	// climbs to root and yields null.
	while (node && node != root && !node->NextSibling())
		node = node->ParentNode();
	return node && node != root ? node->NextSibling() : nullptr;
}
