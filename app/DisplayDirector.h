#pragma once

#include "style/StyleScriptable.h"

#include <memory>

class DisplayNode;
class DocumentDisplayNode;
class DocumentSource;
class EditStylesheet;
class Node;
class View;

// The controller of one shown document, as far as the display tree needs
// one: it owns the tree's root, finds the display of a DOM node, and
// answers the stylesheet, the layout width and the view to draw on. The
// places a document is shown in (windows, menus, renders) derive from it.
class DisplayDirector : public StyleScriptable {
public:
	explicit DisplayDirector(DocumentSource* source);
	~DisplayDirector() override;

	// The root element changed: choose the stylesheet again and rebuild.
	virtual void DocTypeChanged() = 0;
	virtual EditStylesheet* GetStylesheet() = 0;
	// The width block layout may use, in pixels.
	virtual int DisplayWidth() = 0;
	virtual View* DrawingView() = 0;
	// Everything from the document y downwards needs drawing again.
	virtual void RefreshDocAfter(int y) = 0;

	// Builds the tree of the source's document: load, properties, layout.
	void SetupDisplayNodes();
	// The display of a DOM node; with create, made when it has none (null
	// for nodes that are never shown, such as comments).
	DisplayNode* DisplayNodeFor(Node* node, bool create);

	DocumentSource* GetDocSource() const { return source; }
	DocumentDisplayNode* GetDocDisplayNode() const { return docDisplayNode.get(); }
	int GetDocumentHeight() const;

protected:
	// Drops the tree, for a rebuild under another stylesheet.
	void ClearDisplayNodes();

private:
	DocumentSource* source;
	std::unique_ptr<DocumentDisplayNode> docDisplayNode;
};
