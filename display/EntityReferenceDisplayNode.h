#pragma once

#include "DisplayTextNode.h"
#include "foundation/String.h"

class EntityReference;

// Shows a reference to a well-known HTML character entity (&nbsp;, &copy;,
// ...) as its character. Pages converted from HTML keep such references,
// and showing nothing would run the words around them together. The
// reference itself stays in the document as written; the character is a
// private text that dies with this node.
class EntityReferenceDisplayNode : public DisplayTextNode {
public:
	// The display of the reference, or null when its name is not known.
	static EntityReferenceDisplayNode* For(EntityReference* reference);
	~EntityReferenceDisplayNode() override;

	// The UTF-8 character a known entity name stands for; empty otherwise.
	static string_slice CharacterFor(string_slice name);
	const char* ClassName() const override { return "EntityReferenceDisplayNode"; }

private:
	explicit EntityReferenceDisplayNode(Text* character) : DisplayTextNode(character) {}
};
