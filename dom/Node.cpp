/*
 * Supplies the answers of a childless node as defaults, and the sibling surgery that container
 * nodes build on. The splice methods touch sibling links only: parents and a container's first and
 * last links are the caller's job.
 */
#include "Node.h"

#include "DOMChangeClient.h"
#include "Document.h"
#include "EmptyNodeList.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Node::~Node()
{
	if (changeClient)
		changeClient->NodeDying();
}

String Node::NodeValue() const
{
	return String();
}

NodeList* Node::ChildNodes()
{
	return new EmptyNodeList();
}

Node* Node::FirstChild() const
{
	return nullptr;
}

Node* Node::LastChild() const
{
	return nullptr;
}

NamedNodeMap* Node::Attributes() const
{
	return nullptr;
}

bool Node::HasChildNodes() const
{
	return false;
}

Document* Node::OwnerDocument() const
{
	// The search starts at the parent, so a document gives null for itself.
	for (Node* ancestor = parent; ancestor; ancestor = ancestor->parent) {
		if (ancestor->NodeType() == NodeType::Document)
			return static_cast<Document*>(ancestor);
	}
	return nullptr;
}

void Node::RemoveChangeClient(DOMChangeClient* client)
{
	// A client that has since been replaced must not unregister its successor.
	if (changeClient == client)
		changeClient = nullptr;
}

void Node::Unsplice()
{
	if (previousSibling)
		previousSibling->nextSibling = nextSibling;
	if (nextSibling)
		nextSibling->previousSibling = previousSibling;
	previousSibling = nullptr;
	nextSibling = nullptr;
}

void Node::SpliceBefore(Node* next)
{
	// The neighbour is read before its link is overwritten. This node's old neighbours are not
	// mended, so Unsplice it first if it has any.
	Node* prev = next ? next->previousSibling : nullptr;
	HalfSpliceAfter(prev);
	HalfSpliceBefore(next);
}

void Node::SpliceAfter(Node* prev)
{
	Node* next = prev ? prev->nextSibling : nullptr;
	HalfSpliceBefore(next);
	HalfSpliceAfter(prev);
}
