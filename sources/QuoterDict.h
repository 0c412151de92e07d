#pragma once

#include "QuoterList.h"
#include "foundation/string_slice.h"

class Node;

// The attribution remembered for each quote prefix of a message. Owns its
// items and their attributions; the prefixes borrow the message's bytes.
class QuoterDict {
public:
	QuoterDict() = default;
	~QuoterDict();
	QuoterDict(const QuoterDict&) = delete;
	QuoterDict& operator=(const QuoterDict&) = delete;

	// Takes the attribution, replacing (and deleting) one remembered before.
	void SetAttributionFor(string_slice prefix, Node* attribution);
	// The remembered attribution, still owned here, or null.
	Node* GetAttributionFor(string_slice prefix) const;

private:
	QuoterList list;
};
