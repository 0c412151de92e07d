/*
 * Turns a plain-text message into a tree in two steps that share one cursor: header lines up to
 * the first blank line, then the body. GetLine moves the cursor, so the headers have to be read
 * before the body. Body lines are gathered with their quote prefix cut off, and when the prefix
 * changes the gathered lines become paragraphs of the body or of the open quotation. Lines
 * introducing a quotation are taken off first and remembered by prefix, so a resumed quotation can
 * show them again. FillBlock turns the words of a paragraph or attribution into text, links and
 * emphasis.
 */
#include "MessageParser.h"

#include "LinesList.h"
#include "PendingText.h"
#include "QuoterDict.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/NodeType.h"
#include "dom/Text.h"

#include <cstring>
#include <memory>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

bool IsWhite(char c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsQuoteChar(char c)
{
	return c == ':' || c == '>' || c == '|';
}

bool IsTrailingPunctuation(char c)
{
	// strchr also finds the terminating zero of its string, so without the first test a zero byte
	// in the message would count as punctuation.
	return c != 0 && strchr(".,?!:;\"'", c) != nullptr;
}

// The headers worth keeping, by their exact names.
const char* ElementForHeader(string_slice name)
{
	static const struct {
		const char* header;
		const char* element;
	} kept[] = {
		{"Subject", "title"},
		{"From", "from"},
		{"Date", "date"},
		{"Newsgroups", "newsgroups"},
		{"To", "to"},
		{"Message-ID", "message-id"},
		{"References", "references"},
		// Where replies go, when the sender names another address.
		{"Reply-To", "reply-to"},
		// The message this one answers: what a reply to it threads under.
		{"In-Reply-To", "in-reply-to"},
	};
	for (const auto& entry : kept) {
		if (name == entry.header)
			return entry.element;
	}
	return nullptr;
}

string_slice TrimEnd(string_slice line)
{
	const char* end = line.end();
	while (end > line.begin() && IsWhite(end[-1]))
		--end;
	return string_slice(line.begin(), end);
}

bool HasDirectParagraph(Element* element)
{
	for (Node* child = element->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeType() == NodeType::Element && static_cast<Element*>(child)->TagName() == "p")
			return true;
	}
	return false;
}

// Takes the node count of the tree from the budget, or empties the budget
// and answers false when the tree is bigger than what is left.
bool ChargeForCopy(Node* root, unsigned long& budget)
{
	Node* node = root;
	while (node) {
		// Checked before paying for a node. An attribution of four nodes (itself, a text, a link
		// and the link's text) passes with a budget of 4; with 3 the budget ends at 0, which
		// refuses later copies too.
		if (budget == 0)
			return false;
		--budget;
		if (node->FirstChild())
			node = node->FirstChild();
		else {
			while (node != root && !node->NextSibling())
				node = node->ParentNode();
			node = node == root ? nullptr : node->NextSibling();
		}
	}
	return true;
}

void AppendPendingText(Element* element, PendingText& pending)
{
	if (!pending.empty())
		element->AppendChild(Document::CreateTextNode(pending.Take()));
}

}  // namespace

MessageParser::MessageParser(string_slice text, Document* document)
	: text(text), document(document), cursor(text.begin())
{
	Element* message = Document::CreateElement("message");
	document->AppendChild(message);
	head = Document::CreateElement("head");
	message->AppendChild(head);
	body = Document::CreateElement("body");
	message->AppendChild(body);
}

void MessageParser::Parse()
{
	ParseHeaders();
	ParseBody();
}

string_slice MessageParser::GetLine()
{
	const char* start = cursor;
	const char* end = text.end();
	const char* p = start;
	while (p < end && *p != '\n' && *p != '\r')
		++p;
	if (p < end) {
		// A second terminator byte joins the first only when it differs: CR LF ends one line,
		// while LF LF ends two, the second of them empty.
		char first = *p++;
		if (p < end && (*p == '\n' || *p == '\r') && *p != first)
			++p;
	}
	cursor = p;
	return string_slice(start, p);
}

bool MessageParser::IsBlank(string_slice line)
{
	for (char c : line) {
		if (!IsWhite(c))
			return false;
	}
	return true;
}

bool MessageParser::ParseHeader(string_slice line, string_slice* name, string_slice* value)
{
	const char* colon = static_cast<const char*>(line.empty() ? nullptr : memchr(line.begin(), ':', line.length()));
	if (!colon)
		return false;
	const char* start = colon + 1;
	while (start < line.end() && (*start == ' ' || *start == '\t'))
		++start;
	*name = string_slice(line.begin(), colon);
	*value = string_slice(start, line.end());
	return true;
}

void MessageParser::ParseQuote(string_slice line, string_slice* prefix, string_slice* rest)
{
	const char* p = line.begin();
	const char* prefixEnd = line.begin();
	// Blanks between quote characters stay in the prefix, so "> >" and ">>" are different
	// prefixes. For "> > hi" the prefix is "> >" and the rest "hi"; "  hi" has no prefix and keeps
	// its indentation.
	while (p < line.end()) {
		if (*p == ' ' || *p == '\t')
			++p;
		else if (IsQuoteChar(*p))
			prefixEnd = ++p;
		else
			break;
	}
	*prefix = string_slice(line.begin(), prefixEnd);
	*rest = prefixEnd == line.begin() ? line : string_slice(p, line.end());
}

void MessageParser::ParseHeaders()
{
	// The element of the last kept header, while its text may still grow
	// by continuation lines; null after a dropped one.
	Element* current = nullptr;
	PendingText value;
	auto finishHeader = [&]() {
		if (current)
			AppendPendingText(current, value);
		current = nullptr;
	};
	while (!AtEOF()) {
		string_slice line = GetLine();
		if (IsBlank(line))
			break;
		if (line[0] == ' ' || line[0] == '\t') {
			if (current) {
				if (!value.empty())
					value.Add("\n");
				value.Add(line);
			}
			continue;
		}
		finishHeader();
		string_slice name, headerValue;
		if (!ParseHeader(line, &name, &headerValue))
			continue;
		const char* tag = ElementForHeader(name);
		if (!tag)
			continue;
		Element* element = Document::CreateElement(tag);
		// The title goes in front of whatever the head holds, wherever the Subject line stood; the
		// others keep the message's order.
		if (strcmp(tag, "title") == 0)
			head->InsertBefore(element, head->FirstChild());
		else
			head->AppendChild(element);
		current = element;
		// A header without a value still gets its element, and a continuation line can supply the
		// text: "Subject:" followed by the line " tea" gives the title its text.
		if (!headerValue.trim().empty())
			value.Add(headerValue);
	}
	finishHeader();
}

void MessageParser::ParseBody()
{
	LinesList gathered;
	QuoterDict quoters;
	string_slice sectionPrefix;
	Element* container = body;
	std::unique_ptr<Element> quote;
	// Every quotation resumed at a level gets a copy of the attribution
	// remembered for it. The copies are paid for from a budget in proportion
	// to the message, or a hostile one (a huge attribution, then many short
	// quotations) would cost time and memory quadratic in its length.
	unsigned long copyBudget = text.length() + 65536;
	while (!AtEOF()) {
		string_slice line = GetLine();
		string_slice prefix, rest;
		ParseQuote(line, &prefix, &rest);
		// A blank rest does not change the section: an empty line between two quoted lines only
		// separates paragraphs within the quotation.
		if (prefix != sectionPrefix && !IsBlank(rest)) {
			if (prefix.empty()) {
				// Paragraphs have to go in before FinishQuote, which looks for them and may delete
				// the quotation that container points to.
				HandleParas(&gathered, container);
				if (quote)
					FinishQuote(quote.release(), body);
				container = body;
			}
			else {
				std::unique_ptr<Element> attribution;
				// Only a prefix that extends the current one can be introduced by the lines before
				// it: going from ">" to ">>" looks for an attribution, going back from ">>" to ">"
				// does not. This comes before HandleParas, which would make those lines a
				// paragraph.
				if (prefix.startsWith(sectionPrefix))
					attribution.reset(StripAttribution(&gathered));
				HandleParas(&gathered, container);
				if (quote)
					FinishQuote(quote.release(), body);
				quote.reset(Document::CreateElement("blockquote"));
				container = quote.get();
				if (attribution)
					quoters.SetAttributionFor(prefix, attribution->CloneNode(true));
				else if (Node* remembered = quoters.GetAttributionFor(prefix);
				         remembered && ChargeForCopy(remembered, copyBudget))
					attribution.reset(static_cast<Element*>(remembered->CloneNode(true)));
				else {
					attribution.reset(Document::CreateElement("attribution"));
					attribution->AppendChild(Document::CreateTextNode("Somebody wrote:"));
				}
				quote->AppendChild(attribution.release());
			}
			sectionPrefix = prefix;
		}
		gathered.Add(rest);
	}
	HandleParas(&gathered, container);
	if (quote)
		FinishQuote(quote.release(), body);
}

void MessageParser::FinishQuote(Element* quote, Element* intoBody)
{
	// A paragraph inside a signature does not count, so a quotation holding just an attribution
	// and a signature is deleted.
	if (HasDirectParagraph(quote))
		intoBody->AppendChild(quote);
	else
		delete quote;
}

void MessageParser::HandleParas(LinesList* lines, Element* container)
{
	LinesList paragraph;
	auto finishParagraph = [&]() {
		if (Element* p = BuildParagraph(&paragraph))
			container->AppendChild(p);
	};
	for (unsigned int i = 0; i < lines->Count(); ++i) {
		string_slice line = (*lines)[i];
		if (IsBlank(line))
			finishParagraph();
		else if (line.startsWith("-- ") && line.trim() == "--") {
			// The blank after the dashes is required: "-- " starts a signature, "--" alone does
			// not. Later paragraphs of this list go into the signature, since container then
			// points there.
			finishParagraph();
			Element* signature = Document::CreateElement("signature");
			container->AppendChild(signature);
			container = signature;
		}
		else
			paragraph.Add(line);
	}
	finishParagraph();
	lines->MakeEmpty();
}

Element* MessageParser::BuildParagraph(LinesList* lines)
{
	if (lines->IsEmpty())
		return nullptr;
	std::unique_ptr<Element> p(Document::CreateElement("p"));
	FillBlock(p.get(), lines);
	lines->MakeEmpty();
	return p.release();
}

Element* MessageParser::StripAttribution(LinesList* lines)
{
	// Finds the last block of lines that are not blank, as start up to but not including end. For
	// "Hello", "", "On Monday,", "she wrote:", "" the count is 5, end becomes 4 and start 2.
	unsigned int end = lines->Count();
	while (end > 0 && IsBlank((*lines)[end - 1]))
		--end;
	if (end == 0)
		return nullptr;
	unsigned int start = end;
	while (start > 0 && !IsBlank((*lines)[start - 1]))
		--start;

	string_slice last = TrimEnd((*lines)[end - 1]);
	bool isAttribution = last.endsWith(":") || (last.length() > 5 && last.endsWith("writes")) ||
	                     (last.length() > 4 && last.endsWith("wrote"));
	for (unsigned int i = start; i < end && !isAttribution; ++i) {
		string_slice line = (*lines)[i];
		isAttribution = !line.empty() && memchr(line.begin(), '@', line.length()) != nullptr;
	}
	if (!isAttribution)
		return nullptr;

	LinesList block;
	for (unsigned int i = start; i < end; ++i) {
		string_slice line = (*lines)[i];
		// "On <date>, <writer> wrote:": the date is not worth keeping.
		if (line.startsWith("In ") || line.startsWith("On ")) {
			// "On 3 May, she wrote:" becomes " she wrote:"; a line without a comma is kept whole.
			if (const void* comma = memchr(line.begin(), ',', line.length()))
				line = string_slice(static_cast<const char*>(comma) + 1, line.end());
		}
		block.Add(line);
	}
	// Cuts off the block and the blank lines after it, so that HandleParas does not repeat them as
	// a paragraph.
	lines->Truncate(start);
	std::unique_ptr<Element> attribution(Document::CreateElement("attribution"));
	FillBlock(attribution.get(), &block);
	return attribution.release();
}

void MessageParser::FillBlock(Element* element, LinesList* lines)
{
	PendingText pending;
	for (unsigned int i = 0; i < lines->Count(); ++i) {
		string_slice line = (*lines)[i];
		const char* p = line.begin();
		while (p < line.end()) {
			const char* runEnd = p;
			if (IsWhite(*p)) {
				while (runEnd < line.end() && IsWhite(*runEnd))
					++runEnd;
				pending.Add(string_slice(p, runEnd));
				p = runEnd;
				continue;
			}
			while (runEnd < line.end() && !IsWhite(*runEnd))
				++runEnd;
			// Sets punctuation aside so that it stays out of a link and does not hide a closing
			// mark: "*now*!" splits into "*now*" and "!", giving an emphasised "now" and then a
			// plain "!".
			const char* coreEnd = runEnd;
			while (coreEnd > p && IsTrailingPunctuation(coreEnd[-1]))
				--coreEnd;
			string_slice core(p, coreEnd);
			string_slice punctuation(coreEnd, runEnd);
			p = runEnd;

			if (!core.empty()) {
				string_slice linkText = core;
				// Angle brackets are left out of the address, but the link's text, made from core,
				// still shows them.
				if (core.length() >= 2 && core[0] == '<' && core.end()[-1] == '>')
					linkText = string_slice(core.begin() + 1, core.end() - 1);
				String href;
				// Secure web addresses are most of them now.
				if (linkText.startsWith("http:") || linkText.startsWith("https:") || linkText.startsWith("URL:") ||
				    linkText.startsWith("ftp:"))
					href = linkText;
				else if (IsEmailAddress(linkText)) {
					if (linkText.startsWith("mailto:"))
						href = linkText;
					else {
						href = "mailto:";
						href += linkText;
					}
				}
				char first = core[0], last = core.end()[-1];
				if (!href.empty()) {
					// Earlier text has to go in first, or it would end up behind the link.
					AppendPendingText(element, pending);
					Element* link = Document::CreateElement("a");
					element->AppendChild(link);
					link->SetAttribute("href", href);
					link->AppendChild(Document::CreateTextNode(core));
				}
				else if ((first == '*' && last == '*') || (first == '_' && last == '_')) {
					AppendPendingText(element, pending);
					Element* emphasis = Document::CreateElement("i");
					element->AppendChild(emphasis);
					if (core.length() > 2)
						emphasis->AppendChild(Document::CreateTextNode(string_slice(core.begin() + 1, core.end() - 1)));
				}
				else
					pending.Add(core);
			}
			pending.Add(punctuation);
		}
	}
	AppendPendingText(element, pending);
}

bool MessageParser::IsEmailAddress(string_slice word)
{
	const char* at = static_cast<const char*>(word.empty() ? nullptr : memchr(word.begin(), '@', word.length()));
	if (!at)
		return false;
	// A dot counts only between the first '@' and the next one or the end of the word.
	for (const char* p = at + 1; p < word.end() && *p != '@'; ++p) {
		if (*p == '.')
			return true;
	}
	return false;
}
