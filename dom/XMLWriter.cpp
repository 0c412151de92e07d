#include "XMLWriter.h"

#include "Attr.h"
#include "CDATASection.h"
#include "Comment.h"
#include "Document.h"
#include "Element.h"
#include "EntityReference.h"
#include "ProcessingInstruction.h"
#include "Text.h"
#include "foundation/InternalException.h"
#include "foundation/qstring.h"

#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

void XMLWriter::Write()
{
	WriteNode(root);
}

void XMLWriter::WriteNode(Node* node)
{
	switch (node->NodeType()) {
		case NodeType::Element:
			WriteElement(static_cast<Element*>(node));
			break;
		case NodeType::Text:
			WriteText(static_cast<Text*>(node));
			break;
		case NodeType::CDATASection:
			WriteCDATASection(static_cast<CDATASection*>(node));
			break;
		case NodeType::EntityReference:
			WriteEntityReference(static_cast<EntityReference*>(node));
			break;
		case NodeType::ProcessingInstruction:
			WriteProcessingInstruction(static_cast<ProcessingInstruction*>(node));
			break;
		case NodeType::Comment:
			WriteComment(static_cast<Comment*>(node));
			break;
		case NodeType::Document:
			WriteDocument(static_cast<Document*>(node));
			break;
		default:
			break;
	}
}

void XMLWriter::WriteDocument(Document* document)
{
	if (!writeDoctypes || document->Doctypes().empty()) {
		WriteChildren(document);
		return;
	}
	const auto& doctypes = document->Doctypes();
	size_t next = 0;
	unsigned long position = 0;
	for (Node* child = document->FirstChild(); child; child = child->NextSibling(), ++position) {
		for (; next < doctypes.size() && doctypes[next].position <= position; ++next)
			Write(doctypes[next].text);
		WriteNode(child);
	}
	for (; next < doctypes.size(); ++next)
		Write(doctypes[next].text);
}

void XMLWriter::WriteChildren(Node* node)
{
	for (Node* child = node->FirstChild(); child; child = child->NextSibling())
		WriteNode(child);
}

void XMLWriter::WriteElement(Element* element)
{
	if (!element)
		throw InternalException("DOMWriter: NodeType doesn't match node type.");
	Write("<");
	Write(element->TagName());
	NamedNodeMap* attributes = element->Attributes();
	unsigned long count = attributes->Length();
	for (unsigned long i = 0; i < count; ++i) {
		Node* item = attributes->Item(i);
		if (!item || item->NodeType() != NodeType::Attr) {
			// The exception borrows its text; keep it where it outlives the throw.
			static thread_local qstring message;
			message = "XMLWriter::WriteElement: Element's attributes contains non-attribute (node-type=";
			if (item)
				message += (int) item->NodeType();
			else
				message += "NULL";
			message += ").";
			throw InternalException(message);
		}
		Attr* attr = static_cast<Attr*>(item);
		if (!attr->Specified())
			continue;
		Write(" ");
		Write(attr->Name());
		Write("=\"");
		inAttribute = true;
		WriteChildren(attr);
		inAttribute = false;
		Write("\"");
	}
	if (element->HasChildNodes()) {
		Write(">");
		WriteChildren(element);
		Write("</");
		Write(element->TagName());
		Write(">");
	}
	else if (element->TagName().empty() && count == 0)
		Write("></>");  // "</>" alone would read back as an end tag
	else
		Write("/>");
}

// Inside an attribute value a raw line break or tab is read as a blank:
// only a character reference keeps it.
static const char* Escape(char c, bool inAttribute)
{
	switch (c) {
		case '\n':
			return inAttribute ? "&#10;" : nullptr;
		case '\r':
			return inAttribute ? "&#13;" : nullptr;
		case '\t':
			return inAttribute ? "&#9;" : nullptr;
		case '"':
			return "&quot;";
		case '&':
			return "&amp;";
		case '\'':
			return "&apos;";
		case '<':
			return "&lt;";
		case '>':
			return "&gt;";
		default:
			return nullptr;
	}
}

void XMLWriter::WriteEscaped(string_slice data)
{
	const char* run = data.begin();
	for (const char* p = run; p < data.end(); ++p) {
		if (const char* replacement = Escape(*p, inAttribute)) {
			if (p > run)
				Write(string_slice(run, p));
			Write(replacement);
			run = p + 1;
		}
	}
	if (data.end() > run)
		Write(string_slice(run, data.end()));
}

void XMLWriter::WriteText(Text* text)
{
	WriteEscaped(text->Data());
}

void XMLWriter::WriteCDATASection(CDATASection* section)
{
	// "]]>" cannot stand inside a section: end it after "]]" and open a new
	// one for the ">", so the output stays well-formed.
	string_slice data = section->Data();
	Write("<![CDATA[");
	const char* run = data.begin();
	while (const void* found = run < data.end() ? memmem(run, data.end() - run, "]]>", 3) : nullptr) {
		const char* split = static_cast<const char*>(found) + 2;
		Write(string_slice(run, split));
		Write("]]><![CDATA[");
		run = split;
	}
	Write(string_slice(run, data.end()));
	Write("]]>");
}

void XMLWriter::WriteEntityReference(EntityReference* reference)
{
	Write("&");
	Write(reference->NodeName());
	Write(";");
}

void XMLWriter::WriteProcessingInstruction(ProcessingInstruction* instruction)
{
	Write("<?");
	Write(instruction->Target());
	Write(" ");
	Write(instruction->Data());
	Write("?>");
}

void XMLWriter::WriteComment(Comment* comment)
{
	Write("<!--");
	Write(comment->Data());
	Write("-->");
}
