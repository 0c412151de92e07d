#pragma once

#include "TextDisplayNode.h"
#include "foundation/String.h"

// The stylesheet's placeholder text, shown in an element that has nothing
// to display. It shows a private text node that dies with it.
class PlaceholderTextDisplayNode : public TextDisplayNode {
public:
	explicit PlaceholderTextDisplayNode(String text);
	~PlaceholderTextDisplayNode() override;

	String GetProperty(string_slice name) override;
	const char* ClassName() const override { return "PlaceholderTextDisplayNode"; }
	bool IsEmpty() const;

protected:
	Font* MakeFont() override { return GetFont(); }
};
