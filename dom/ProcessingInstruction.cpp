/*
 * Refuses every change to a child list, as this node keeps none: removal reports the child as not
 * found, the others a hierarchy error, whatever the arguments.
 */
#include "ProcessingInstruction.h"

#include "DOMException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Node* ProcessingInstruction::InsertBefore(Node*, Node*)
{
	throw DOMException(DOMException::HierarchyRequestErr);
}

Node* ProcessingInstruction::ReplaceChild(Node*, Node*)
{
	throw DOMException(DOMException::HierarchyRequestErr);
}

Node* ProcessingInstruction::RemoveChild(Node*)
{
	throw DOMException(DOMException::NotFoundErr);
}

Node* ProcessingInstruction::AppendChild(Node*)
{
	throw DOMException(DOMException::HierarchyRequestErr);
}
