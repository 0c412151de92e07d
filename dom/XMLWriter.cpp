/*
 * Serializes a DOM tree as XML by walking it recursively: WriteNode picks a method by node type,
 * and the methods for documents, elements and attributes come back to it through WriteChildren.
 * Output leaves in small pieces through Write(string_slice), which a subclass such as
 * XMLStringWriter overrides. When an encoding is set, characters it cannot hold become character
 * references in text, attribute values and CDATA sections; in names, comments and the like, which
 * go through WriteHeld, they raise OSException. The inAttribute flag is shared state that tells
 * WriteEscaped which context it is writing in.
 */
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
#include "foundation/OSException.h"
#include "foundation/TextEncoding.h"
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
		// Other node types write nothing; attributes are written by WriteElement itself.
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
		// A position is the number of children that stood before the declaration, so one with
		// position 1 goes out just before the second child. The single forward index relies on the
		// list being in ascending order of position.
		for (; next < doctypes.size() && doctypes[next].position <= position; ++next)
			WriteHeld(doctypes[next].text, "the document type declaration");
		WriteNode(child);
	}
	// What is left stood after the last child, or the document now has fewer children than its
	// position counts.
	for (; next < doctypes.size(); ++next)
		WriteHeld(doctypes[next].text, "the document type declaration");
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
	WriteHeld(element->TagName(), "an element's name");
	// Through the links rather than the map, which asking for would make.
	unsigned long count = 0;
	for (Node* item = element->FirstAttribute(); item; item = item->NextSibling(), ++count) {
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
		WriteHeld(attr->Name(), "an attribute's name");
		Write("=\"");
		// Set only around the value: left on, it would turn line breaks and tabs in the element's
		// own text into references.
		inAttribute = true;
		string_slice inPlace;
		if (attr->ValueInPlace(inPlace))
			WriteEscaped(inPlace);  // as its Text child would be written
		else
			WriteChildren(attr);
		inAttribute = false;
		Write("\"");
	}
	if (element->HasChildNodes()) {
		Write(">");
		WriteChildren(element);
		Write("</");
		WriteHeld(element->TagName(), "an element's name");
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
		// From here on the replacement is the same in text and in attribute values.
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
	// Everything before run has been written, so unchanged bytes go out in one piece: "a<b" is
	// written as "a", "&lt;" and "b".
	const char* run = data.begin();
	for (const char* p = run; p < data.end(); ++p) {
		if (const char* replacement = Escape(*p, inAttribute)) {
			if (p > run)
				Write(string_slice(run, p));
			Write(replacement);
			run = p + 1;
		}
		else if (encoding && (unsigned char) *p >= 0x80) {
			const char* start = p;
			int codePoint = TextEncoding::NextCodePoint(p, data.end());
			// With an encoding that lacks U+00E9, that character goes out as "&#233;". One it can
			// hold simply stays in the run.
			if (!encoding->CanHold(codePoint)) {
				if (start > run)
					Write(string_slice(run, start));
				qstring reference("&#");
				reference += codePoint;
				reference += ';';
				Write(reference);
				// NextCodePoint has moved p past the character, so the next run starts there; this
				// must come before p is stepped back.
				run = p;
			}
			--p;  // the loop steps past the character's last byte
		}
	}
	if (data.end() > run)
		Write(string_slice(run, data.end()));
}

// For places where a character reference would not be read as one, so an unholdable character has
// to stop the save. All the bytes are tested before any is written, but earlier pieces of the
// document have already gone out; what names the place in the message.
void XMLWriter::WriteHeld(string_slice bytes, const char* what)
{
	if (encoding) {
		for (const char* p = bytes.begin(); p < bytes.end();) {
			if (!encoding->CanHold(TextEncoding::NextCodePoint(p, bytes.end()))) {
				// The exception borrows its text; keep it where it outlives the throw.
				static thread_local qstring message;
				message = "Couldn't save the document in its encoding, ";
				message += encoding->Name();
				message += ": ";
				message += what;
				message += " holds a character that ";
				message += encoding->Name();
				message += " can't hold.";
				throw OSException(message, 0);
			}
		}
	}
	Write(bytes);
}

void XMLWriter::WriteText(Text* text)
{
	WriteEscaped(text->Data());
}

void XMLWriter::WriteCDATASection(CDATASection* section)
{
	// "]]>" cannot stand inside a section: end it after "]]" and open a new
	// one for the ">", so the output stays well-formed.
	// A character the file's encoding cannot hold is written between two
	// sections as a character reference.
	string_slice data = section->Data();
	Write("<![CDATA[");
	const char* run = data.begin();
	while (const void* found = run < data.end() ? memmem(run, data.end() - run, "]]>", 3) : nullptr) {
		// Splitting after the two brackets turns "a]]>b" into pieces "a]]" and ">b". The search
		// resumes at the ">", so run advances by at least two bytes each time and the loop ends.
		const char* split = static_cast<const char*>(found) + 2;
		WriteCDATAText(string_slice(run, split));
		Write("]]><![CDATA[");
		run = split;
	}
	WriteCDATAText(string_slice(run, data.end()));
	Write("]]>");
}

// Expects an open section and leaves one open, so the caller writes the outer marks. Without an
// encoding the loop is skipped and the data goes out whole. If U+00E9 cannot be held, "a", that
// character and "b" become "a]]>&#233;<![CDATA[b".
void XMLWriter::WriteCDATAText(string_slice data)
{
	const char* run = data.begin();
	for (const char* p = run; encoding && p < data.end();) {
		const char* start = p;
		if ((unsigned char) *p < 0x80) {
			++p;
			continue;
		}
		int codePoint = TextEncoding::NextCodePoint(p, data.end());
		if (encoding->CanHold(codePoint))
			continue;
		Write(string_slice(run, start));
		qstring reference("]]>&#");
		reference += codePoint;
		reference += ";<![CDATA[";
		Write(reference);
		run = p;
	}
	Write(string_slice(run, data.end()));
}

void XMLWriter::WriteEntityReference(EntityReference* reference)
{
	// The reference goes out by name, not as the text it stands for.
	Write("&");
	Write(reference->NodeName());
	Write(";");
}

void XMLWriter::WriteProcessingInstruction(ProcessingInstruction* instruction)
{
	Write("<?");
	WriteHeld(instruction->Target(), "a processing instruction");
	// This blank separates target from data; the parser skips white space there, so it does not
	// become part of the data when read back.
	Write(" ");
	WriteHeld(instruction->Data(), "a processing instruction");
	Write("?>");
}

void XMLWriter::WriteComment(Comment* comment)
{
	Write("<!--");
	WriteHeld(comment->Data(), "a comment");
	Write("-->");
}
