/*
 * Serves an attribute's value either from borrowed bytes or from child nodes. Methods that hand
 * out or change children call MakeValueChild first, so that the base class works on a complete
 * list. HasChildNodes, Value and CloneNode read the bytes in place and create no child for them.
 */
#include "Attr.h"

#include "DOMException.h"
#include "Text.h"
#include "foundation/qstring.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void Attr::CheckChild(Node* child)
{
	unsigned short type = child->NodeType();
	if (type != NodeType::Text && type != NodeType::EntityReference)
		throw DOMException(DOMException::HierarchyRequestErr);
}

void Attr::MakeValueChild() const
{
	if (!valueInPlace)
		return;
	// Cleared before the append, so that a look-up of children during it would not come back here
	// and make a second Text.
	valueInPlace = false;
	// Not a change of the value: nothing to report.
	const_cast<Attr*>(this)->AppendQuietly(new Text(string_slice(valueBytes, valueLength)));
}

NodeList* Attr::ChildNodes()
{
	MakeValueChild();
	return CompositeNode::ChildNodes();
}

Node* Attr::FirstChild() const
{
	MakeValueChild();
	return CompositeNode::FirstChild();
}

Node* Attr::LastChild() const
{
	MakeValueChild();
	return CompositeNode::LastChild();
}

bool Attr::HasChildNodes() const
{
	return valueInPlace || CompositeNode::HasChildNodes();
}

Node* Attr::InsertBefore(Node* newChild, Node* refChild)
{
	CheckChild(newChild);
	MakeValueChild();
	return CompositeNode::InsertBefore(newChild, refChild);
}

Node* Attr::ReplaceChild(Node* newChild, Node* oldChild)
{
	CheckChild(newChild);
	MakeValueChild();
	return CompositeNode::ReplaceChild(newChild, oldChild);
}

Node* Attr::RemoveChild(Node* oldChild)
{
	MakeValueChild();
	return CompositeNode::RemoveChild(oldChild);
}

Node* Attr::AppendChild(Node* newChild)
{
	CheckChild(newChild);
	MakeValueChild();
	return CompositeNode::AppendChild(newChild);
}

Node* Attr::CloneNode(bool deep) const
{
	// A shallow clone has the name but no value. A deep one of a value in place borrows the same
	// bytes, which must therefore outlive both attributes.
	Attr* clone = new Attr(name);
	if (deep) {
		if (valueInPlace)
			clone->SetValueInPlace(string_slice(valueBytes, valueLength));
		else
			clone->CloneChildrenFrom(this);
	}
	return clone;
}

String Attr::Value() const
{
	if (valueInPlace)
		return String(string_slice(valueBytes, valueLength));
	// Entity references have no children, so they add nothing; a value of
	// one text (the usual case) is shared rather than copied.
	Node* child = FirstChild();
	if (child && !child->NextSibling())
		return child->NodeType() == NodeType::EntityReference ? String() : child->NodeValue();
	// Several children are joined in order: the texts "a" and "b" with an entity reference between
	// them give "ab".
	qstring value;
	for (; child; child = child->NextSibling()) {
		if (child->NodeType() != NodeType::EntityReference)
			value += string_slice(child->NodeValue());
	}
	if (value.length() == 0)
		return String();
	String result{string_slice(value)};
	// The result is made from the bytes of the local buffer, which goes away on return, so it
	// needs storage of its own.
	result.detach();
	return result;
}
