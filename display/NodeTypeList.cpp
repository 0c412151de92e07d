/*
 * Handles share one counted list of kinds, but each has its own position, so stepping one copy
 * leaves the others where they are. A new list has no valid position until Rewind; then
 * CurNodeType and Step walk it until the position turns invalid.
 */
#include "NodeTypeList.h"

#include "dom/Node.h"
#include "dom/NodeType.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

NodeTypeList::NodeTypeList() : list(new NodeTypeInternalList)
{
}

NodeTypeList::NodeTypeList(const NodeTypeList& other) : list(other.list), position(other.position)
{
	list->refCount++;
}

NodeTypeList& NodeTypeList::operator=(const NodeTypeList& other)
{
	// Handles that already share the list leave the count alone and only take over the position.
	if (list != other.list) {
		other.list->refCount++;
		Release();
		list = other.list;
	}
	position = other.position;
	return *this;
}

NodeTypeList::~NodeTypeList()
{
	Release();
}

void NodeTypeList::Release()
{
	if (--list->refCount == 0)
		delete list;
}

void NodeTypeList::AppendNode(String kind)
{
	list->kinds.push_back(kind);
}

void NodeTypeList::AppendNode(Node* node)
{
	switch (node->NodeType()) {
		case NodeType::Element:
			AppendNode(node->NodeName());
			return;
		case NodeType::Text:
			if (!static_cast<Text*>(node)->IsIgnorableWhitespace())
				AppendNode(String("#text"));
			return;
		// Unlike plain text, a CDATA section counts even when it holds nothing but whitespace.
		case NodeType::CDATASection:
		case NodeType::EntityReference:
			AppendNode(String("#text"));
			return;
		case NodeType::ProcessingInstruction:
		case NodeType::Comment:
			return;
		default:
			throw InternalException("NodeTypeList::AppendNode:  Attempt to add illegal node type.");
	}
}

int NodeTypeList::NumNodeTypes() const
{
	return (int) list->kinds.size();
}

String NodeTypeList::NodeTypeAt(int index) const
{
	if (useAssertions && (index < 0 || index >= NumNodeTypes()))
		throw InternalException("NodeTypeList::NodeTypeAt: Index out of range.");
	return list->kinds[index];
}

void NodeTypeList::Rewind()
{
	// An empty list is invalid at once, so a loop that tests IteratorValid never enters it.
	position = list->kinds.empty() ? -1 : 0;
}

void NodeTypeList::Step()
{
	if (position < 0)
		return;
	// Stepping past the last kind makes the position invalid, and further steps do nothing until
	// the next Rewind.
	if (++position >= NumNodeTypes())
		position = -1;
}

String NodeTypeList::CurNodeType() const
{
	if (position < 0)
		throw InternalException("Attempt to access NodeTypeList::CurNodeType() with invalid iterator.");
	return list->kinds[position];
}
