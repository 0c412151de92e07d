#pragma once

#include "foundation/String.h"

#include <string>
#include <vector>

class DisplayDirector;
class Node;

// The plain text of copied content as the page shows it, for the programs
// that paste plain text: no tags, white space as laid out (each run one
// blank, none at a block's ends, kept as it is in preformatted text), and
// a blank line between blocks. Only what the display shows counts.
class ShownText {
public:
	explicit ShownText(DisplayDirector* director) : director(director) {}

	void AddCharacters(string_slice characters, bool preformatted);
	// The node and everything shown inside it.
	void AddNode(Node* node);
	String GetString() const;

private:
	void BreakBlock();

	DisplayDirector* director;
	std::vector<std::string> paragraphs;
	std::string current;
	bool pendingSpace = false;
};
