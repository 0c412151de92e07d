#pragma once

#include "foundation/String.h"

#include <vector>

class Node;

// The kinds of a run of children, as a validator sees them: an element's tag
// name, or "#text" for character content. Copies share one list (the count
// is not atomic: a list stays on the thread that made it), so passing one
// by value costs nothing.
class NodeTypeList {
public:
	NodeTypeList();
	NodeTypeList(const NodeTypeList& other);
	NodeTypeList& operator=(const NodeTypeList& other);
	~NodeTypeList();

	// Appending changes the list every copy shares.
	void AppendNode(String kind);
	// Nothing for whitespace-only text, comments and processing
	// instructions: they never decide what an element may hold.
	void AppendNode(Node* node);

	int NumNodeTypes() const;
	String NodeTypeAt(int index) const;

	void Rewind();
	void Step();
	bool IteratorValid() const { return position >= 0; }
	String CurNodeType() const;

private:
	struct NodeTypeInternalList {
		std::vector<String> kinds;
		int refCount = 1;
	};

	void Release();

	NodeTypeInternalList* list;
	// -1 while the iterator is not valid.
	int position = -1;
};
