#pragma once

#include "CharacterData.h"

class Text : public CharacterData {
public:
	explicit Text(String data) : CharacterData(data) {}

	String NodeName() const override { return "#text"; }
	unsigned short NodeType() const override { return NodeType::Text; }
	Node* CloneNode(bool deep) const override { return new Text(Data()); }
	virtual Text* SplitText(unsigned long offset);

	// True when every byte is space, tab, line feed or carriage return.
	bool IsIgnorableWhitespace() const;

protected:
	// Moves the bytes from offset on into the new node and inserts it after
	// this one.
	Text* SplitInto(Text* tail, unsigned long offset);
};
