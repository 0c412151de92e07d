/*
 * Builds a small tree once, in the constructor, and hands out pointers to it while this object
 * keeps the ownership.
 */
#include "FindDocumentSource.h"

#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

FindDocumentSource::FindDocumentSource() : document(std::make_unique<Document>())
{
	Element* root = Document::CreateElement("find-field");
	document->AppendChild(root);
	// Empty at first; the member keeps the node within reach of GetText.
	text = Document::CreateTextNode(String());
	root->AppendChild(text);
}

FindDocumentSource::~FindDocumentSource() = default;

Document* FindDocumentSource::GetDocument()
{
	return document.get();
}

string_slice FindDocumentSource::GetWindowTitle()
{
	return "#find-field";
}

bool FindDocumentSource::Save()
{
	return false;
}
