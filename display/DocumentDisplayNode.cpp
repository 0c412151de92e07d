/*
 * Builds the display tree from the document element down and answers for the root what other nodes
 * derive from their surroundings: width from the director, properties from the stylesheet's
 * "#default" entry. It listens to the document from construction until either of the two dies.
 */
#include "DocumentDisplayNode.h"

#include "app/DisplayDirector.h"
#include "app/Font.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "foundation/InternalException.h"
#include "style/EditStylesheet.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

DocumentDisplayNode::DocumentDisplayNode(Document* document, DisplayDirector* director)
	: document(document), director(director)
{
	document->AddChangeClient(this);
}

DocumentDisplayNode::~DocumentDisplayNode()
{
	// The pointer is null if the document died first; there is then nothing to unregister from.
	if (document)
		document->RemoveChangeClient(this);
}

void DocumentDisplayNode::Load(DisplayDirector* loadingDirector)
{
	TreePass pass(this);
	ClearChildren();
	if (document) {
		// A document without a root element leaves this node childless, which is a valid state.
		if (Element* root = document->DocumentElement()) {
			if (DisplayNode* display = loadingDirector->DisplayNodeFor(root, true))
				AppendChild(display);
		}
	}
	LoadChildren(loadingDirector);
	CheckIfBlock();
	CountTextBytes();
	DisplayNode::Load(loadingDirector);
}

void DocumentDisplayNode::UpdateProperties()
{
	// Dropping the cached font makes the next CurFont build one from the new properties; others
	// sharing the old font keep it alive.
	font.reset();
	CompositeDisplayNode::UpdateProperties();
}

String DocumentDisplayNode::GetProperty(string_slice name)
{
	EditStylesheet* stylesheet = director->GetStylesheet();
	if (!stylesheet)
		throw InternalException("DocumentDisplayNode::GetProperty: DisplayDirector has no stylesheet.");
	return stylesheet->PropertyForElement(name, "#default");
}

Font* DocumentDisplayNode::CurFont()
{
	if (!font)
		font = GetSharedFont();
	return font.get();
}

std::shared_ptr<Font> DocumentDisplayNode::SharedCurFont()
{
	// Called for its side effect: it fills the cache that is returned next.
	CurFont();
	return font;
}

int DocumentDisplayNode::Width()
{
	return director->DisplayWidth();
}

Node* DocumentDisplayNode::FirstNode()
{
	return document;
}

Node* DocumentDisplayNode::LastNode()
{
	return document;
}

void DocumentDisplayNode::ChildReplaced(Node* newChild, Node* oldChild)
{
	// A new root element may want another stylesheet.
	if (document && newChild == document->DocumentElement()) {
		director->DocTypeChanged();
		return;
	}
	CompositeDisplayNode::ChildReplaced(newChild, oldChild);
}

void DocumentDisplayNode::NodeDying()
{
	// The director owns this node; it only stops showing the document.
	document = nullptr;
}
