// Any bytes parse into a message tree of the expected shape.
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/NodeType.h"
#include "sources/MessageParser.h"

#include <cstdint>

namespace {

bool Is(Node* node, const char* tag)
{
	return node && node->NodeType() == NodeType::Element && static_cast<Element*>(node)->TagName() == tag;
}

bool HasDirectParagraph(Node* node)
{
	for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
		if (Is(child, "p"))
			return true;
	}
	return false;
}

void Check(bool ok)
{
	if (!ok)
		__builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	string_slice text(reinterpret_cast<const char*>(data), (unsigned int) size);
	Document document;
	MessageParser(text, &document).Parse();

	Element* message = document.DocumentElement();
	Check(Is(message, "message"));
	Node* head = message->FirstChild();
	Check(Is(head, "head") && Is(head->NextSibling(), "body") && !head->NextSibling()->NextSibling());
	for (Node* child = head->NextSibling()->FirstChild(); child; child = child->NextSibling()) {
		if (Is(child, "blockquote")) {
			// Never nested, always introduced, never without a paragraph.
			Check(Is(child->FirstChild(), "attribution") && HasDirectParagraph(child));
			for (Node* inner = child->FirstChild(); inner; inner = inner->NextSibling())
				Check(!Is(inner, "blockquote"));
		}
		else
			Check(Is(child, "p") || Is(child, "signature"));
	}
	return 0;
}
