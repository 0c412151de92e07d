#pragma once

#include <memory>
#include <vector>

class Node;

// Copies of the texts in a tree that held reference-counted storage, with the
// texts pointed at the copies instead. Afterwards copying any text of the
// tree only borrows bytes, touching no count, so the tree can be read from
// several threads at once. The tree must not outlive this object.
class OwnedTreeText {
public:
	explicit OwnedTreeText(Node* root);

private:
	void Own(Node* node);

	std::vector<std::unique_ptr<char[]>> copies;
};
