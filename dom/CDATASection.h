/*
 * A Text that reports itself as a CDATA section and stays one when cloned or split.
 */
#pragma once

#include "Text.h"

class CDATASection : public Text {
public:
	explicit CDATASection(String data) : Text(data) {}

	String NodeName() const override { return "#cdata-section"; }
	unsigned short NodeType() const override { return NodeType::CDATASection; }
	/* The deep flag changes nothing, as character data takes no children. */
	Node* CloneNode(bool deep) const override { return new CDATASection(Data()); }
	Text* SplitText(unsigned long offset) override;
};
