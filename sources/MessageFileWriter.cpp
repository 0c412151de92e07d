/*
 * Writes a message tree as plain text: the headers, an empty line, then the body's blocks with an
 * empty line between them. Header values are folded and written raw, while body text goes through
 * WriteContents, which calls itself for nested elements. The text writer is shared by all the
 * methods, and the line prefix set for a quote stays in force until it is cleared.
 */
#include "MessageFileWriter.h"

#include "GrowingText.h"
#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/NodeType.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

const char* LabelForHeader(string_slice tag)
{
	static const struct {
		const char* element;
		const char* label;
	} labels[] = {
		{"from", "From: "},
		{"title", "Subject: "},
		{"date", "Date: "},
		{"newsgroups", "Newsgroups: "},
		{"to", "To: "},
		{"message-id", "Message-ID: "},
		{"references", "References: "},
		{"in-reply-to", "In-Reply-To: "},
	};
	for (const auto& entry : labels) {
		if (tag == entry.element)
			return entry.label;
	}
	// Null tells WriteHeaders to leave the element out.
	return nullptr;
}

bool IsElement(Node* node, const char* tag)
{
	return node->NodeType() == NodeType::Element && static_cast<Element*>(node)->TagName() == tag;
}

bool IsBlankText(string_slice text)
{
	return text.trim().empty();
}

}  // namespace

MessageFileWriter::MessageFileWriter(string_slice path, Document* document)
	: document(document), writer(new TextFileWriter(path))
{
}

MessageFileWriter::MessageFileWriter(FILE* stream, Document* document)
	: document(document), writer(new TextFileWriter(stream))
{
}

void MessageFileWriter::Write()
{
	Element* message = document->DocumentElement();
	Element* head = message ? message->GetElementByTagName("head") : nullptr;
	Element* body = message ? message->GetElementByTagName("body") : nullptr;
	if (head)
		WriteHeaders(head);
	// Written even when there is no head, because the empty line is what ends the headers.
	writer->NewLine();
	if (body)
		WriteBody(body);
}

String MessageFileWriter::FoldedHeaderValue(string_slice value)
{
	const char* p = value.begin();
	const char* end = value.end();
	const char* lineEnd = p;
	while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r')
		++lineEnd;
	// A value on a single line is returned without building anything.
	if (lineEnd == end)
		return String(value);

	GrowingText folded;
	bool first = true;
	while (p < end) {
		lineEnd = p;
		while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r')
			++lineEnd;
		string_slice line(p, lineEnd);
		if (!IsBlankText(line)) {
			// The lines "a", "", "b" become "a" and " b". A continuation line must start with a
			// blank or a tab, or it would be read as a new header, and an empty line would end the
			// headers early. Since blank lines are skipped, line[0] exists.
			if (!first) {
				folded.Append('\n');
				if (line[0] != ' ' && line[0] != '\t')
					folded.Append(' ');
			}
			folded.Append(line);
			first = false;
		}
		p = lineEnd;
		while (p < end && (*p == '\n' || *p == '\r'))
			++p;
	}
	String result(folded.Text());
	// The buffer dies on return, so the result needs its own bytes.
	result.detach();
	return result;
}

void MessageFileWriter::WriteHeaders(Element* head)
{
	for (Node* child = head->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() != NodeType::Element)
			continue;
		const char* label = LabelForHeader(static_cast<Element*>(child)->TagName());
		if (!label)
			continue;
		String line(label);
		line += FoldedHeaderValue(DOMUtils::NodeContents(child).trim());
		writer->WriteRawText(line);
		writer->NewLine();
	}
}

void MessageFileWriter::WriteBody(Element* body)
{
	bool first = true;
	for (Node* child = body->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() != NodeType::Element)
			continue;
		// Each block ends its own line, so this one adds the empty line between two blocks and
		// none after the last.
		if (!first)
			writer->NewLine();
		first = false;
		if (IsElement(child, "blockquote"))
			WriteQuote(static_cast<Element*>(child));
		else {
			WriteContents(child);
			writer->NewLine();
		}
	}
}

void MessageFileWriter::WriteQuote(Element* quote)
{
	// Written before the prefix is set, so "Ann wrote:" is not marked as quoted itself; the loop
	// below skips it.
	if (Element* attribution = quote->GetElementByTagName("attribution")) {
		WriteContents(attribution);
		writer->NewLine();
	}
	writer->SetLinePrefix("> ");
	bool first = true;
	for (Node* child = quote->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() != NodeType::Element || IsElement(child, "attribution"))
			continue;
		if (!first)
			writer->NewLine();
		first = false;
		WriteContents(child);
		writer->NewLine();
	}
	// Left in place, the prefix would mark the blocks after the quote as well.
	writer->SetLinePrefix("");
}

void MessageFileWriter::WriteContents(Node* node)
{
	for (Node* child = node->FirstChild(); child; child = child->NextSibling()) {
		switch (child->NodeType()) {
			case NodeType::Element:
				// Plain text has no italics, so underscores stand in for them: "Emma" becomes
				// "_Emma_".
				if (IsElement(child, "i") || IsElement(child, "cite")) {
					writer->WriteText("_");
					WriteContents(child);
					writer->WriteText("_");
				}
				else if (IsElement(child, "p")) {
					// Paragraphs inside another element (a signature's) run
					// together on one filled line; keep their words apart.
					writer->WriteText(" ");
					WriteContents(child);
					writer->WriteText(" ");
				}
				else
					WriteContents(child);
				break;
			case NodeType::Text:
			case NodeType::CDATASection:
				writer->WriteText(child->NodeValue());
				break;
			case NodeType::EntityReference:
				// The reference is written back under its name, not as the character it stands
				// for.
				writer->WriteText("&");
				writer->WriteText(child->NodeName());
				writer->WriteText(";");
				break;
			default:
				break;
		}
	}
}
