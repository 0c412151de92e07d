#pragma once

#include "foundation/string_slice.h"

class Node;

// A quote prefix and the attribution last seen for it, kept so that a
// quotation resumed at that level gets its writer back.
class QuoterItem {
public:
	// Takes the attribution.
	QuoterItem(string_slice prefix, Node* attribution) : prefix(prefix), attribution(attribution) {}
	~QuoterItem();
	QuoterItem(const QuoterItem&) = delete;
	QuoterItem& operator=(const QuoterItem&) = delete;

	string_slice Prefix() const { return prefix; }
	Node* Attribution() const { return attribution; }
	// Takes the new attribution and deletes the old one.
	void SetAttribution(Node* newAttribution);

private:
	string_slice prefix;
	Node* attribution;
};
