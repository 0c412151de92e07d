#pragma once

#include "foundation/string_slice.h"

class TextEncoding;

class CDATASection;
class Comment;
class Document;
class Element;
class EntityReference;
class Node;
class ProcessingInstruction;
class Text;

// Turns a tree back into XML text. It adds nothing of its own: a document's
// layout lives in its white-space text nodes. Subclasses decide where the
// bytes go.
class XMLWriter {
public:
	explicit XMLWriter(Node* root) : root(root) {}
	virtual ~XMLWriter() = default;
	virtual void Write();
	virtual void Write(string_slice bytes) = 0;

	void WriteNode(Node* node);
	void WriteChildren(Node* node);
	void WriteElement(Element* element);
	void WriteText(Text* text);
	void WriteCDATASection(CDATASection* section);
	void WriteEntityReference(EntityReference* reference);
	void WriteProcessingInstruction(ProcessingInstruction* instruction);
	void WriteComment(Comment* comment);

protected:
	Node* Root() const { return root; }
	// Files keep the document type declarations that the tree does not hold.
	bool writeDoctypes = false;
	// The encoding the bytes will end in, when it cannot hold every
	// character: then texts write such characters as character references,
	// and a name, comment or processing instruction holding one raises
	// OSException (nothing could stand for it there). Null: any character.
	const TextEncoding* encoding = nullptr;

private:
	void WriteDocument(Document* document);
	void WriteEscaped(string_slice data);
	void WriteHeld(string_slice bytes, const char* what);
	void WriteCDATAText(string_slice data);

	Node* root;
	bool inAttribute = false;
};
