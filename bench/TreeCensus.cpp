#include "TreeCensus.h"

#include "dom/DOMUtils.h"
#include "dom/Element.h"
#include "dom/NamedNodeMap.h"
#include "dom/Text.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void TreeCensus::Count(const Node* root)
{
	for (const Node* node = root; node; node = DOMUtils::NextInTree(node, root))
		CountOne(node);
}

void TreeCensus::CountOne(const Node* node)
{
	++nodes;
	switch (node->NodeType()) {
		case NodeType::Element: {
			++elements;
			// Asking an element without attributes for its map would make one.
			const Element* element = static_cast<const Element*>(node);
			NamedNodeMap* map = element->HasAttributes() ? element->Attributes() : nullptr;
			unsigned long count = map ? map->Length() : 0;
			if (count) {
				++elementsWithAttributes;
				for (unsigned long capacity = 1; capacity <= count; capacity *= 2)
					++attributeVectorGrowths;
			}
			for (unsigned long i = 0; i < count; ++i)
				Count(map->Item(i));
			break;
		}
		case NodeType::Attr:
			++attributes;
			break;
		case NodeType::Text:
			++texts;
			if (static_cast<const Text*>(node)->Data().hasStorage())
				++ownedTexts;
			if (static_cast<const Text*>(node)->IsIgnorableWhitespace())
				++whitespaceTexts;
			break;
		case NodeType::EntityReference:
			++entityReferences;
			break;
		default:
			++others;
			break;
	}
}
