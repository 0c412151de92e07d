#pragma once

#include "NodeList.h"

#include <vector>

// A list of node pointers; when it owns its nodes it deletes them with it.
class StoredNodeList : public NodeList {
public:
	using NodesVector = std::vector<Node*>;

	explicit StoredNodeList(bool ownsNodes) : ownsNodes(ownsNodes) {}
	~StoredNodeList() override;

	Node* Item(unsigned long index) const override;
	unsigned long Length() const override { return nodes.size(); }
	NodeList* GetElementsByTagName(String tagName) const override;
	Element* GetElementByTagName(String tagName) const override;
	// An owning list of deep clones.
	NodeList* Clone() const override;

	Node* AppendChild(Node* node);
	Node* InsertBefore(Node* newNode, Node* refNode);
	Node* ReplaceChild(Node* newNode, Node* oldNode);
	Node* RemoveChild(Node* node);

private:
	NodesVector::iterator Find(Node* node);

	NodesVector nodes;
	bool ownsNodes;
};
