/*
 * Keeps a label's name in a small in-memory tree and reads or changes it there.
 */
#include "TagDocumentSource.h"

#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

TagDocumentSource::TagDocumentSource(String tagName) : document(std::make_unique<Document>())
{
	// The name may borrow bytes of a tree that changes while the label
	// is shown.
	tagName.detach();
	Element* root = Document::CreateElement("tag-name");
	document->AppendChild(root);
	// Kept so that TagName and SetTagName reach the node without searching the tree.
	text = Document::CreateTextNode(tagName);
	root->AppendChild(text);
}

TagDocumentSource::~TagDocumentSource() = default;

Document* TagDocumentSource::GetDocument()
{
	return document.get();
}

string_slice TagDocumentSource::GetWindowTitle()
{
	return "#tag-name";
}

bool TagDocumentSource::Save()
{
	return false;
}

String TagDocumentSource::TagName() const
{
	return text->Data();
}

void TagDocumentSource::SetTagName(String name)
{
	// As in the constructor, the name may borrow bytes that don't last as long as the label.
	name.detach();
	text->SetData(name);
}

void TagDocumentSource::InitStatics()
{
}
