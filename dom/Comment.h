/*
 * A leaf kind of character data whose clone ignores the deep flag and takes just the text.
 */
#pragma once

#include "CharacterData.h"

class Comment : public CharacterData {
public:
	explicit Comment(String data) : CharacterData(data) {}

	String NodeName() const override { return "#comment"; }
	unsigned short NodeType() const override { return NodeType::Comment; }
	Node* CloneNode(bool deep) const override { return new Comment(Data()); }
};
