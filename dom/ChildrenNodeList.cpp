/*
 * Answers list queries by walking the parent's sibling links from its first child and caching
 * nothing, so a result reflects the children at that moment and a lookup costs time in their
 * number. The parent must outlive the list.
 */
#include "ChildrenNodeList.h"

#include "DOMException.h"
#include "Element.h"
#include "StoredNodeList.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Node* ChildrenNodeList::Item(unsigned long index) const
{
	// With children a, b and c, index 2 steps twice to c; index 3 runs off the end and gives null.
	Node* child = parent->FirstChild();
	for (; child && index > 0; --index)
		child = child->NextSibling();
	return child;
}

unsigned long ChildrenNodeList::Length() const
{
	unsigned long count = 0;
	for (Node* child = parent->FirstChild(); child; child = child->NextSibling())
		++count;
	return count;
}

NodeList* ChildrenNodeList::GetElementsByTagName(String tagName) const
{
	StoredNodeList* list = new StoredNodeList(false);
	for (Node* child = parent->FirstChild(); child; child = child->NextSibling()) {
		// The type is tested first because the cast to Element holds only for element nodes.
		if (child->NodeType() == NodeType::Element && static_cast<Element*>(child)->TagName() == tagName)
			list->AppendChild(child);
	}
	return list;
}

Element* ChildrenNodeList::GetElementByTagName(String tagName) const
{
	for (Node* child = parent->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() == NodeType::Element && static_cast<Element*>(child)->TagName() == tagName)
			return static_cast<Element*>(child);
	}
	return nullptr;
}

NodeList* ChildrenNodeList::Clone() const
{
	throw DOMException(DOMException::NotSupportedErr);
}
