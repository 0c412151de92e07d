/*
 * Compares two DOM trees by what their written text could still tell apart. Pieces reduces a
 * node's children to a list in which neighbouring texts are joined, and SameChildren compares two
 * such lists in order. SameTree and SameChildren call each other down the tree, so the depth of
 * recursion follows the depth of the document.
 */
#include "FuzzTreeCompare.h"

#include "dom/Document.h"
#include "dom/NamedNodeMap.h"

#include <string>
#include <vector>

namespace {

// One child as the written text shows it: a node, a run of text (texts
// that end up side by side read back as one), a run of CDATA sections (one
// holding "]]>" is written as two), or a kept declaration.
struct Piece {
	enum Kind { NodePiece, TextPiece, CDataPiece, DoctypePiece } kind;
	Node* node;
	std::string text;
};

bool IsWhiteSpace(const std::string& text)
{
	return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::vector<Piece> Pieces(Node* parent)
{
	std::vector<Piece> pieces;
	// Stays null for anything but a document, so it also tells the end of this function whether
	// trailing white space may be dropped.
	const std::vector<Document::Doctype>* doctypes = nullptr;
	if (parent->NodeType() == NodeType::Document)
		doctypes = &static_cast<Document*>(parent)->Doctypes();
	size_t nextDoctype = 0;
	// Counts every child, even those that add no piece, because a declaration's position is an
	// index among the children. The declarations must be sorted by position, since nextDoctype
	// only moves forward.
	unsigned long position = 0;
	auto addDoctypesAt = [&](unsigned long where) {
		for (; doctypes && nextDoctype < doctypes->size() && (*doctypes)[nextDoctype].position <= where; ++nextDoctype)
			pieces.push_back(
				{Piece::DoctypePiece, nullptr,
			     std::string((*doctypes)[nextDoctype].text.begin(), (*doctypes)[nextDoctype].text.length())});
	};
	for (Node* child = parent->FirstChild(); child; child = child->NextSibling(), ++position) {
		addDoctypesAt(position);
		if (child->NodeType() == NodeType::CDATASection) {
			String value = child->NodeValue();
			if (pieces.empty() || pieces.back().kind != Piece::CDataPiece)
				pieces.push_back({Piece::CDataPiece, nullptr, std::string()});
			pieces.back().text.append(value.begin(), value.length());
			continue;
		}
		if (child->NodeType() != NodeType::Text) {
			pieces.push_back({Piece::NodePiece, child, std::string()});
			continue;
		}
		String value = child->NodeValue();
		// Skipping before the kinds are compared lets the neighbours join: "a", "" and "b" become
		// one piece "ab", and two CDATA sections around an empty text become one.
		if (value.empty())
			continue;  // writes nothing
		if (pieces.empty() || pieces.back().kind != Piece::TextPiece)
			pieces.push_back({Piece::TextPiece, nullptr, std::string()});
		pieces.back().text.append(value.begin(), value.length());
	}
	// The largest position brings in the declarations that stand after the last child.
	addDoctypesAt(~0ul);
	// White space after the last top-level piece is not read back.
	if (doctypes && !pieces.empty() && pieces.back().kind == Piece::TextPiece && IsWhiteSpace(pieces.back().text))
		pieces.pop_back();
	return pieces;
}

bool SameChildren(Node* a, Node* b)
{
	std::vector<Piece> x = Pieces(a), y = Pieces(b);
	if (x.size() != y.size())
		return false;
	for (size_t i = 0; i < x.size(); ++i) {
		if (x[i].kind != y[i].kind)
			return false;
		// Only node pieces carry a node; the other kinds have a null one and are compared by their
		// text.
		if (x[i].kind == Piece::NodePiece ? !SameTree(x[i].node, y[i].node) : x[i].text != y[i].text)
			return false;
	}
	return true;
}

}  // namespace

bool SameTree(Node* a, Node* b)
{
	if (a->NodeType() != b->NodeType() || a->NodeName() != b->NodeName() || a->NodeValue() != b->NodeValue())
		return false;
	NamedNodeMap* attributesA = a->Attributes();
	NamedNodeMap* attributesB = b->Attributes();
	if (attributesA && attributesB) {
		if (attributesA->Length() != attributesB->Length())
			return false;
		// Attributes are paired by index, so their order counts. Their values are compared through
		// their child nodes, where a value split over several texts equals the same value in one.
		for (unsigned long i = 0; i < attributesA->Length(); ++i) {
			Node* x = attributesA->Item(i);
			Node* y = attributesB->Item(i);
			if (x->NodeName() != y->NodeName() || !SameChildren(x, y))
				return false;
		}
	}
	return SameChildren(a, b);
}
