#include "Attr.h"

#include "DOMException.h"
#include "foundation/qstring.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void Attr::CheckChild(Node* child)
{
	unsigned short type = child->NodeType();
	if (type != NodeType::Text && type != NodeType::EntityReference)
		throw DOMException(DOMException::HierarchyRequestErr);
}

Node* Attr::InsertBefore(Node* newChild, Node* refChild)
{
	CheckChild(newChild);
	return CompositeNode::InsertBefore(newChild, refChild);
}

Node* Attr::ReplaceChild(Node* newChild, Node* oldChild)
{
	CheckChild(newChild);
	return CompositeNode::ReplaceChild(newChild, oldChild);
}

Node* Attr::AppendChild(Node* newChild)
{
	CheckChild(newChild);
	return CompositeNode::AppendChild(newChild);
}

Node* Attr::CloneNode(bool deep) const
{
	Attr* clone = new Attr(name);
	if (deep)
		clone->CloneChildrenFrom(this);
	return clone;
}

String Attr::Value() const
{
	// Entity references have no children, so they add nothing; a value of
	// one text (the usual case) is shared rather than copied.
	Node* child = FirstChild();
	if (child && !child->NextSibling())
		return child->NodeType() == NodeType::EntityReference ? String() : child->NodeValue();
	qstring value;
	for (; child; child = child->NextSibling()) {
		if (child->NodeType() != NodeType::EntityReference)
			value += string_slice(child->NodeValue());
	}
	if (value.length() == 0)
		return String();
	String result{string_slice(value)};
	result.detach();
	return result;
}
