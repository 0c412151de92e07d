#include "DisplayDirector.h"

#include "display/DocumentDisplayNode.h"
#include "display/ElementDisplayNode.h"
#include "display/TextDisplayNode.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "foundation/InternalException.h"
#include "sources/DocumentSource.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

DisplayDirector::DisplayDirector(DocumentSource* source) : source(source)
{
}

DisplayDirector::~DisplayDirector() = default;

void DisplayDirector::SetupDisplayNodes()
{
	Document* document = source->GetDocument();
	DocumentDisplayNode* root = dynamic_cast<DocumentDisplayNode*>(DisplayNodeFor(document, true));
	if (!root)
		throw InternalException("Couldn't get the DocumentDisplayNode!");
	if (root != docDisplayNode.get())
		docDisplayNode.reset(root);
	root->Load(this);
	root->UpdateProperties();
	root->BlockLayout(false);
	source->AttachedToDirector(this);
}

DisplayNode* DisplayDirector::DisplayNodeFor(Node* node, bool create)
{
	if (!node)
		return nullptr;
	if (DisplayNode* display = dynamic_cast<DisplayNode*>(node->GetChangeClient()))
		return display;
	if (!create)
		return nullptr;
	switch (node->NodeType()) {
		case NodeType::Element:
			return new ElementDisplayNode(static_cast<Element*>(node));
		case NodeType::Text:
		case NodeType::CDATASection:
			return new TextDisplayNode(static_cast<Text*>(node));
		case NodeType::Document:
			return new DocumentDisplayNode(static_cast<Document*>(node), this);
		default:
			return nullptr;
	}
}

int DisplayDirector::GetDocumentHeight() const
{
	return docDisplayNode ? docDisplayNode->Height() : 0;
}

void DisplayDirector::ClearDisplayNodes()
{
	docDisplayNode.reset();
}
