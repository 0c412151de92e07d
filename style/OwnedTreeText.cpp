/*
 * Visits the root, the nodes below it and the parts of their attributes, and moves counted text
 * into buffers kept in copies.
 */
#include "OwnedTreeText.h"

#include "dom/CharacterData.h"
#include "dom/DOMUtils.h"
#include "dom/NamedNodeMap.h"
#include "dom/Node.h"

#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

OwnedTreeText::OwnedTreeText(Node* root)
{
	// Walks without recursion: stylesheets may nest deeply.
	for (Node* node = root; node; node = DOMUtils::NextInTree(node, root)) {
		Own(node);
		// Attribute text hangs under the attribute nodes, so it gets a loop of its own.
		if (NamedNodeMap* attributes = node->Attributes()) {
			for (unsigned long i = 0; i < attributes->Length(); ++i) {
				for (Node* part = attributes->Item(i)->FirstChild(); part; part = part->NextSibling())
					Own(part);
			}
		}
	}
}

void OwnedTreeText::Own(Node* node)
{
	unsigned short type = node->NodeType();
	if (type != NodeType::Text && type != NodeType::CDATASection && type != NodeType::Comment)
		return;
	CharacterData* text = static_cast<CharacterData*>(node);
	String data = text->Data();
	if (!data.hasStorage())
		return;
	std::unique_ptr<char[]> copy(new char[data.length() ? data.length() : 1]);
	memcpy(copy.get(), data.data(), data.length());
	// The text now borrows the buffer. Moving the unique_ptr into copies, or that vector growing,
	// leaves the bytes where they are.
	text->SetData(String(string_slice(copy.get(), data.length())));
	copies.push_back(std::move(copy));
}
