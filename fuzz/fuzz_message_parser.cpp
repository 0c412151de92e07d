// Any bytes parse into a message tree of the expected shape; a MIME message
// decodes into UTF-8 text without NUL bytes first.
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/NodeType.h"
#include "sources/MessageParser.h"
#include "system/ReceivedMessage.h"

#include <cstdint>
#include <string>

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

bool ValidUTF8(const std::string& text)
{
	for (size_t i = 0; i < text.size();) {
		unsigned char c = (unsigned char) text[i];
		size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
		if (length == 0 || i + length > text.size())
			return false;
		for (size_t k = 1; k < length; ++k) {
			if (((unsigned char) text[i + k] & 0xC0) != 0x80)
				return false;
		}
		i += length;
	}
	return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	string_slice text(reinterpret_cast<const char*>(data), (unsigned int) size);
	// A MIME message is read as decoded, as the program reads it; any other
	// is read as it stands.
	std::string decoded;
	if (ReceivedMessage::Decode(text, &decoded)) {
		Check(decoded.find('\0') == std::string::npos && ValidUTF8(decoded));
		text = string_slice(decoded.data(), (unsigned int) decoded.size());
	}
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
