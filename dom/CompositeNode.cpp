/*
 * Keeps an owned, doubly linked list of children. An insertion turns the new node into a run of
 * siblings with TakeRun, splices in the two ends of the run, then sets the parents with AdoptRun;
 * the change client hears last, when the links are whole again. Splicing overwrites the new node's
 * links without mending its old neighbours, so it must be out of any tree beforehand.
 */
#include "CompositeNode.h"

#include "ChildrenNodeList.h"
#include "DOMChangeClient.h"
#include "DOMException.h"
#include "Element.h"
#include "StoredNodeList.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

CompositeNode::~CompositeNode()
{
	// The children die first, so the client hears NodeDying when this node is already empty.
	DeleteChildren();
	if (DOMChangeClient* client = GetChangeClient())
		client->NodeDying();
	// Node's destructor must not report it a second time.
	AddChangeClient(nullptr);
}

void CompositeNode::DeleteChildren()
{
	Node* child = firstChild;
	// Cleared before the loop, so the node reads as childless while its children die and a second
	// call finds nothing to do.
	firstChild = lastChild = nullptr;
	while (child) {
		Node* next = child->NextSibling();
		delete child;
		child = next;
	}
}

NodeList* CompositeNode::ChildNodes()
{
	return new ChildrenNodeList(this);
}

void CompositeNode::TakeRun(Node* newChild, Node*& first, Node*& last)
{
	if (newChild->NodeType() == NodeType::DocumentFragment) {
		CompositeNode* fragment = static_cast<CompositeNode*>(newChild);
		first = fragment->firstChild;
		last = fragment->lastChild;
		// The fragment must forget its children, or its destructor would delete nodes that now
		// belong here.
		fragment->firstChild = fragment->lastChild = nullptr;
		return;
	}
	first = last = newChild;
}

void CompositeNode::AdoptRun(Node* first, Node* last)
{
	for (Node* node = first; node; node = node->NextSibling()) {
		node->SetParent(this);
		// The last node may already link on to older children of this node, so the walk ends at it
		// and not at null.
		if (node == last)
			break;
	}
}

Node* CompositeNode::InsertBefore(Node* newChild, Node* refChild)
{
	if (!refChild)
		return AppendChild(newChild);
	// Checked before TakeRun, so a refusal leaves a fragment with its children.
	if (refChild->ParentNode() != this)
		throw DOMException(DOMException::NotFoundErr);
	Node *first, *last;
	TakeRun(newChild, first, last);
	if (first) {
		// Read before the splice overwrites refChild's back link; null when refChild is the first
		// child.
		Node* prev = refChild->PreviousSibling();
		first->HalfSpliceAfter(prev);
		last->HalfSpliceBefore(refChild);
		if (firstChild == refChild)
			firstChild = first;
		AdoptRun(first, last);
	}
	// For a fragment the client receives the fragment itself, which is empty by now.
	if (DOMChangeClient* client = GetChangeClient())
		client->ChildInsertedBefore(newChild, refChild);
	return newChild;
}

Node* CompositeNode::AppendChild(Node* newChild)
{
	Node *first, *last;
	TakeRun(newChild, first, last);
	if (first) {
		first->HalfSpliceAfter(lastChild);
		last->HalfSpliceBefore(nullptr);
		if (!firstChild)
			firstChild = first;
		lastChild = last;
		AdoptRun(first, last);
	}
	if (DOMChangeClient* client = GetChangeClient())
		client->ChildInsertedBefore(newChild, nullptr);
	return newChild;
}

void CompositeNode::ReportAppended(Node* child)
{
	// The caller has to check for a client first, as AppendNew does.
	GetChangeClient()->ChildInsertedBefore(child, nullptr);
}

Node* CompositeNode::ReplaceChild(Node* newChild, Node* oldChild)
{
	if (!oldChild || oldChild->ParentNode() != this)
		throw DOMException(DOMException::HierarchyRequestErr);
	Node *first, *last;
	TakeRun(newChild, first, last);
	// Both neighbours are read here because Unsplice clears them.
	Node* prev = oldChild->PreviousSibling();
	Node* next = oldChild->NextSibling();
	oldChild->Unsplice();
	oldChild->SetParent(nullptr);
	if (first) {
		first->HalfSpliceAfter(prev);
		last->HalfSpliceBefore(next);
		AdoptRun(first, last);
	}
	else {
		// An empty fragment just closes the gap. Replacing a in the list a, b gives first = b and
		// last = null: firstChild becomes b, and lastChild stays b since a was not last.
		first = next;
		last = prev;
	}
	if (firstChild == oldChild)
		firstChild = first;
	if (lastChild == oldChild)
		lastChild = last;
	if (DOMChangeClient* client = GetChangeClient())
		client->ChildReplaced(newChild, oldChild);
	return oldChild;
}

Node* CompositeNode::RemoveChild(Node* oldChild)
{
	if (!oldChild || oldChild->ParentNode() != this)
		throw DOMException(DOMException::HierarchyRequestErr);
	// The end links move while oldChild still knows its siblings; Unsplice then clears them. The
	// removed node passes to the caller.
	if (firstChild == oldChild)
		firstChild = oldChild->NextSibling();
	if (lastChild == oldChild)
		lastChild = oldChild->PreviousSibling();
	oldChild->Unsplice();
	oldChild->SetParent(nullptr);
	if (DOMChangeClient* client = GetChangeClient())
		client->ChildRemoved(oldChild);
	return oldChild;
}

NodeList* CompositeNode::GetElementsByTagName(String tagName) const
{
	StoredNodeList* list = new StoredNodeList(false);
	for (Node* child = firstChild; child; child = child->NextSibling()) {
		if (child->NodeType() == NodeType::Element && static_cast<Element*>(child)->TagName() == tagName)
			list->AppendChild(child);
	}
	return list;
}

Element* CompositeNode::GetElementByTagName(String tagName) const
{
	for (Node* child = firstChild; child; child = child->NextSibling()) {
		if (child->NodeType() == NodeType::Element && static_cast<Element*>(child)->TagName() == tagName)
			return static_cast<Element*>(child);
	}
	return nullptr;
}

void CompositeNode::CloneChildrenFrom(const CompositeNode* other)
{
	// Adds to the children already here. The other node must not be this one, or the walk would
	// chase its own appended copies without end.
	for (Node* child = other->FirstChild(); child; child = child->NextSibling())
		AppendChild(child->CloneNode(true));
}
