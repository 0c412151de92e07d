#pragma once

#include "CompositeNode.h"

#include <vector>

class Attr;
class CDATASection;
class Comment;
class Element;
class EntityReference;
class ProcessingInstruction;
class Text;

class Document : public CompositeNode {
public:
	Document() = default;
	~Document() override;

	String NodeName() const override { return "#document"; }
	unsigned short NodeType() const override { return NodeType::Document; }
	Node* CloneNode(bool deep) const override;
	virtual Element* DocumentElement() const;

	// The factories share the given strings and need no document, so they
	// serve elements outside any document too. The caller owns the node.
	static Element* CreateElement(String tagName);
	static Text* CreateTextNode(String data);
	static Comment* CreateComment(String data);
	static CDATASection* CreateCDATASection(String data);
	static ProcessingInstruction* CreateProcessingInstruction(String target, String data);
	static Attr* CreateAttribute(String name);
	static EntityReference* CreateEntityReference(String name);

	// A document type declaration is not a node. Its bytes are kept here with
	// the number of top-level children that came before it, so that a saved
	// file keeps it where it stood.
	struct Doctype {
		String text;
		unsigned long position;
	};
	void AddDoctype(String text, unsigned long position) { doctypes.push_back({text, position}); }
	const std::vector<Doctype>& Doctypes() const { return doctypes; }

	// What the parser cuts this document's nodes from.
	NodeArena& Arena() { return arena; }

private:
	std::vector<Doctype> doctypes;
	NodeArena arena;
};
