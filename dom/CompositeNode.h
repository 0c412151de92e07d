#pragma once

#include "Node.h"

class Element;
class NodeList;

// A node that holds children: it owns them, and its child operations keep
// the first/last links and report each change to its change client.
class CompositeNode : public Node {
public:
	~CompositeNode() override;
	NodeList* ChildNodes() override;
	Node* FirstChild() const override { return firstChild; }
	Node* LastChild() const override { return lastChild; }
	Node* InsertBefore(Node* newChild, Node* refChild) override;
	Node* ReplaceChild(Node* newChild, Node* oldChild) override;
	Node* RemoveChild(Node* oldChild) override;
	Node* AppendChild(Node* newChild) override;
	bool HasChildNodes() const override { return firstChild != nullptr; }

	// Direct children only; the caller deletes the list, not the elements.
	NodeList* GetElementsByTagName(String tagName) const;
	Element* GetElementByTagName(String tagName) const;
	void CloneChildrenFrom(const CompositeNode* other);
	// AppendChild for a node fresh from a factory (no fragment, in no tree,
	// of a kind this node takes), without the dispatch: the parser's way.
	void AppendNew(Node* child)
	{
		child->HalfSpliceAfter(lastChild);
		if (!firstChild)
			firstChild = child;
		lastChild = child;
		child->SetParent(this);
		if (GetChangeClient())
			ReportAppended(child);
	}

protected:
	CompositeNode() = default;
	// AppendNew without telling the change client.
	void AppendQuietly(Node* child)
	{
		child->HalfSpliceAfter(lastChild);
		if (!firstChild)
			firstChild = child;
		lastChild = child;
		child->SetParent(this);
	}
	// Deletes the children in order; subclasses call it first when they must
	// free other parts before the children go.
	void DeleteChildren();

private:
	// The run of nodes that newChild stands for: itself, or the children of
	// a fragment (which is left empty).
	void TakeRun(Node* newChild, Node*& first, Node*& last);
	void AdoptRun(Node* first, Node* last);
	void ReportAppended(Node* child);

	Node* firstChild = nullptr;
	Node* lastChild = nullptr;
};
