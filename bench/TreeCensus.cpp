/*
 * Tallies the nodes under a root by kind, adding to counters that carry over from one Count call
 * to the next. Count steps through the tree and hands each node to CountOne, which starts a nested
 * Count for each attribute of an element.
 */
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
			// Through the links rather than the map, which asking for would make.
			unsigned long count = 0;
			for (Node* attr = static_cast<const Element*>(node)->FirstAttribute(); attr; attr = attr->NextSibling()) {
				// With the attribute as root, this counts it and the nodes below it.
				Count(attr);
				++count;
			}
			if (count) {
				++elementsWithAttributes;
				// Five attributes pass capacities 1, 2 and 4, adding 3.
				for (unsigned long capacity = 1; capacity <= count; capacity *= 2)
					++attributeVectorGrowths;
			}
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
