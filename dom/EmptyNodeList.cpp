/*
 * Refuses every append with an exception, whatever node is given.
 */
#include "EmptyNodeList.h"

#include "DOMException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Node* EmptyNodeList::AppendChild(Node*)
{
	throw DOMException(DOMException::NoModificationAllowedErr);
}
