#pragma once

#include "NodeArena.h"
#include "NodePool.h"
#include "NodeType.h"
#include "foundation/String.h"

class DOMChangeClient;
class Document;
class NamedNodeMap;
class NodeList;

// Base of every DOM node: the sibling and parent links and the one change
// client. The virtual operations below keep the standard's slot order.
class Node {
public:
	virtual ~Node();
	virtual String NodeName() const = 0;
	virtual String NodeValue() const;
	virtual unsigned short NodeType() const = 0;
	virtual NodeList* ChildNodes();
	virtual Node* FirstChild() const;
	virtual Node* LastChild() const;
	virtual NamedNodeMap* Attributes() const;
	virtual Node* InsertBefore(Node* newChild, Node* refChild) = 0;
	virtual Node* ReplaceChild(Node* newChild, Node* oldChild) = 0;
	virtual Node* RemoveChild(Node* oldChild) = 0;
	virtual Node* AppendChild(Node* newChild) = 0;
	virtual bool HasChildNodes() const;
	virtual Node* CloneNode(bool deep) const = 0;

	Node* ParentNode() const { return parent; }
	Node* PreviousSibling() const { return previousSibling; }
	Node* NextSibling() const { return nextSibling; }
	void SetParent(Node* newParent) { parent = newParent; }
	Document* OwnerDocument() const;

	void AddChangeClient(DOMChangeClient* client) { changeClient = client; }
	void RemoveChangeClient(DOMChangeClient* client);
	DOMChangeClient* GetChangeClient() const { return changeClient; }

	void HalfSpliceBefore(Node* next)
	{
		nextSibling = next;
		if (next)
			next->previousSibling = this;
	}
	void HalfSpliceAfter(Node* prev)
	{
		previousSibling = prev;
		if (prev)
			prev->nextSibling = this;
	}
	void Unsplice();
	void SpliceBefore(Node* next);
	void SpliceAfter(Node* prev);

	// Every node's block comes from the pool; delete passes the size of the
	// most derived class, the destructor being virtual.
	static void* operator new(size_t size) { return NodePool::Allocate(size); }
	static void operator delete(void* block, size_t size) { NodePool::Free(block, size); }
	// A node cut from an arena (the parser's way) is deleted the same way.
	static void* operator new(size_t size, NodeArena& arena) { return arena.Allocate(size); }
	static void operator delete(void* block, NodeArena&) { NodePool::Free(block, sizeof(Node)); }

protected:
	Node() = default;
	Node(const Node&) = delete;
	Node& operator=(const Node&) = delete;

private:
	Node* parent = nullptr;
	Node* previousSibling = nullptr;
	Node* nextSibling = nullptr;
	DOMChangeClient* changeClient = nullptr;
};
