/*
 * Joins one document to the director that displays it. Content and change notices come from the
 * document, width and stylesheet from the director, and the font is cached between property
 * updates.
 */
#pragma once

#include "CompositeDisplayNode.h"

#include <memory>

class Document;

// The root of the display tree: it shows the document element and reads
// its properties from the stylesheet's "#default" entry.
class DocumentDisplayNode : public CompositeDisplayNode {
public:
	DocumentDisplayNode(Document* document, DisplayDirector* director);
	~DocumentDisplayNode() override;

	DisplayType DeclaredDisplayType() override { return DisplayType::Block; }
	bool IsDisposable() override { return false; }
	void Load(DisplayDirector* director) override;
	void UpdateProperties() override;
	String GetProperty(string_slice name) override;
	Font* CurFont() override;
	std::shared_ptr<Font> SharedCurFont() override;
	int Width() override;
	int LeftSpace() override { return 0; }
	Node* FirstNode() override;
	Node* LastNode() override;
	const char* ClassName() const override { return "DocumentDisplayNode"; }

	void ChildReplaced(Node* newChild, Node* oldChild) override;
	void NodeDying() override;

	Document* GetDocument() const { return document; }
	DisplayDirector* Director() const { return director; }

protected:
	DisplayDirector* OwnDirector() override { return director; }

private:
	// Not owned; null once the document has died, so test it before use.
	Document* document;
	// Used without a null test, so it must be valid for this node's whole life.
	DisplayDirector* director;
	// Empty until CurFont is first asked, and again after UpdateProperties.
	std::shared_ptr<Font> font;
};
