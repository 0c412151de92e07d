/*
 * Refuses all four child operations by raising NotSupportedErr before looking at the arguments, so
 * even a null argument gets the same answer and nothing changes.
 */
#include "EntityReference.h"

#include "DOMException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Node* EntityReference::InsertBefore(Node*, Node*)
{
	throw DOMException(DOMException::NotSupportedErr);
}

Node* EntityReference::ReplaceChild(Node*, Node*)
{
	throw DOMException(DOMException::NotSupportedErr);
}

Node* EntityReference::RemoveChild(Node*)
{
	throw DOMException(DOMException::NotSupportedErr);
}

Node* EntityReference::AppendChild(Node*)
{
	throw DOMException(DOMException::NotSupportedErr);
}
