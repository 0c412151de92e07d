/*
 * Tests text for white space, an empty text counting as such, and splits it in two.
 */
#include "Text.h"

#include "DOMException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

bool Text::IsIgnorableWhitespace() const
{
	for (char c : Bytes()) {
		if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
			return false;
	}
	return true;
}

Text* Text::SplitText(unsigned long offset)
{
	if (offset >= Length())
		throw DOMException(DOMException::IndexSizeErr);
	// The tail is copied before SplitInto cuts it off here: "abc" at 1 becomes "a" and "bc".
	return SplitInto(new Text(SubstringData(offset, Length() - offset)), offset);
}

Text* Text::SplitInto(Text* tail, unsigned long offset)
{
	DeleteData(offset, Length() - offset);
	if (Node* parent = ParentNode())
		parent->InsertBefore(tail, NextSibling());
	return tail;
}
