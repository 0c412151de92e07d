/*
 * Makes nodes on the heap pool for callers and manages the document as a whole: its teardown, its
 * copy and the search for its top element.
 */
#include "Document.h"

#include "Attr.h"
#include "CDATASection.h"
#include "Comment.h"
#include "Element.h"
#include "EntityReference.h"
#include "ProcessingInstruction.h"
#include "Text.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

Document::~Document()
{
	// Done here rather than left to the base destructor, because the flush below can only release
	// chunks whose nodes are already dead.
	DeleteChildren();
	// Most of the tree's chunks are empty now: let them go at once.
	NodePool::FlushReleases();
}

Node* Document::CloneNode(bool deep) const
{
	Document* clone = new Document();
	if (deep) {
		clone->CloneChildrenFrom(this);
		// Each position counts top-level children, so the declarations are copied only along with
		// those children.
		clone->doctypes = doctypes;
	}
	return clone;
}

Element* Document::DocumentElement() const
{
	// Comments and instructions may stand before the top element, so they are passed over; null
	// when there is no element.
	for (Node* child = FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() == NodeType::Element)
			return static_cast<Element*>(child);
	}
	return nullptr;
}

Element* Document::CreateElement(String tagName)
{
	return new Element(tagName);
}

Text* Document::CreateTextNode(String data)
{
	return new Text(data);
}

Comment* Document::CreateComment(String data)
{
	return new Comment(data);
}

CDATASection* Document::CreateCDATASection(String data)
{
	return new CDATASection(data);
}

ProcessingInstruction* Document::CreateProcessingInstruction(String target, String data)
{
	return new ProcessingInstruction(target, data);
}

Attr* Document::CreateAttribute(String name)
{
	return new Attr(name);
}

EntityReference* Document::CreateEntityReference(String name)
{
	return new EntityReference(name);
}
