/*
 * Turns HTML into plain text in one forward pass that cuts the input into comments, tags and runs
 * of text. Tags only ask for white space or open and close a link or a left-out element; runs of
 * text have their references decoded and are then handed on. Output holds the requested blanks and
 * breaks back until the next visible character, so neighbouring requests merge and none shows at
 * the start or end. An open link's address and its shown text are kept side by side until the end
 * tag, where they are compared.
 */
#include "HtmlText.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

std::string Lower(std::string text)
{
	for (char& c : text)
		c = (char) tolower((unsigned char) c);
	return text;
}

// Writes one code point as one to four bytes, six bits in each continuation byte. 0x20AC takes the
// three-byte branch: 0x20AC >> 12 is 2, giving E2, then 82 and AC.
void AppendUTF8(std::string& out, unsigned long code)
{
	// Zero, surrogates and values past the Unicode range have no usable encoding and become the
	// replacement character. This also catches a number too long for strtoul, which returns the
	// largest unsigned long.
	if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
		code = 0xFFFD;
	if (code < 0x80)
		out += (char) code;
	else if (code < 0x800) {
		out += (char) (0xC0 | (code >> 6));
		out += (char) (0x80 | (code & 0x3F));
	}
	else if (code < 0x10000) {
		out += (char) (0xE0 | (code >> 12));
		out += (char) (0x80 | ((code >> 6) & 0x3F));
		out += (char) (0x80 | (code & 0x3F));
	}
	else {
		out += (char) (0xF0 | (code >> 18));
		out += (char) (0x80 | ((code >> 12) & 0x3F));
		out += (char) (0x80 | ((code >> 6) & 0x3F));
		out += (char) (0x80 | (code & 0x3F));
	}
}

// The character a reference at text[at] ("&...;") stands for; advances at
// past it. An unknown one stays as written.
void AppendReference(const std::string& text, size_t& at, std::string& out)
{
	static const struct {
		const char* name;
		unsigned long code;
	} named[] = {
		{"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},      {"apos", '\''},
		{"nbsp", 0xA0},    {"copy", 0xA9},    {"reg", 0xAE},     {"hellip", 0x2026}, {"mdash", 0x2014},
		{"ndash", 0x2013}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},  {"rdquo", 0x201D},
		{"euro", 0x20AC},  {"eacute", 0xE9},  {"egrave", 0xE8},  {"agrave", 0xE0},   {"auml", 0xE4},
		{"ouml", 0xF6},    {"uuml", 0xFC},    {"szlig", 0xDF},   {"ccedil", 0xE7},   {"laquo", 0xAB},
		{"raquo", 0xBB},   {"middot", 0xB7},  {"bull", 0x2022},  {"trade", 0x2122},
	};
	size_t semicolon = text.find(';', at + 1);
	// At most 11 characters may stand between the ampersand and the semicolon, so a bare ampersand
	// is not paired with a semicolon far along in the text. Only the ampersand is consumed here;
	// the caller reads what follows as ordinary text.
	if (semicolon == std::string::npos || semicolon - at > 12) {
		out += '&';
		++at;
		return;
	}
	std::string name = text.substr(at + 1, semicolon - at - 1);
	unsigned long code = 0;
	bool known = false;
	if (name.size() > 1 && name[0] == '#') {
		const char* digits = name.c_str() + 1;
		int base = 10;
		if (*digits == 'x' || *digits == 'X') {
			++digits;
			base = 16;
		}
		char* end = nullptr;
		code = strtoul(digits, &end, base);
		// At least one digit is needed and all of them must be used up: "&#x;" and "&#12z;" both
		// stay as written.
		known = *digits && end && *end == 0;
	}
	else {
		for (const auto& entry : named) {
			if (name == entry.name) {
				code = entry.code;
				known = true;
			}
		}
	}
	if (!known) {
		out += '&';
		++at;
		return;
	}
	AppendUTF8(out, code);
	at = semicolon + 1;
}

// The value of the attribute in the inside of a tag, or empty.
std::string AttributeValue(const std::string& tag, const char* attribute)
{
	// The search runs on a lowered copy of the same length, so its positions also fit the tag,
	// from which the value is cut with its case kept.
	std::string lower = Lower(tag);
	size_t length = strlen(attribute);
	size_t at = 0;
	while ((at = lower.find(attribute, at)) != std::string::npos) {
		// White space must come before the name, otherwise "href" would be found inside
		// "data-href".
		bool startsName = at > 0 && isspace((unsigned char) lower[at - 1]);
		size_t p = at + length;
		while (p < tag.size() && isspace((unsigned char) tag[p]))
			++p;
		if (!startsName || p >= tag.size() || tag[p] != '=') {
			at += length;
			continue;
		}
		++p;
		while (p < tag.size() && isspace((unsigned char) tag[p]))
			++p;
		if (p >= tag.size())
			return std::string();
		std::string raw;
		if (tag[p] == '"' || tag[p] == '\'') {
			// Without a closing quote, the value runs to the end of the tag.
			size_t close = tag.find(tag[p], p + 1);
			raw = tag.substr(p + 1, close == std::string::npos ? std::string::npos : close - p - 1);
		}
		else {
			size_t end = p;
			while (end < tag.size() && !isspace((unsigned char) tag[end]) && tag[end] != '>')
				++end;
			raw = tag.substr(p, end - p);
		}
		std::string value;
		for (size_t i = 0; i < raw.size();) {
			if (raw[i] == '&')
				AppendReference(raw, i, value);
			else
				value += raw[i++];
		}
		return value;
	}
	return std::string();
}

bool IsBlockTag(const std::string& name)
{
	static const char* const blocks[] = {"p",  "div", "h1", "h2",         "h3",      "h4",     "h5",     "h6",
	                                     "ul", "ol",  "li", "blockquote", "tr",      "table",  "pre",    "hr",
	                                     "dl", "dt",  "dd", "section",    "article", "header", "footer", "body"};
	for (const char* block : blocks) {
		if (name == block)
			return true;
	}
	return false;
}

class Output {
public:
	// Runs of white space in the source are one blank; breaks come from tags.
	void Text(const std::string& text)
	{
		for (char c : text) {
			if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f')
				pendingBlank = true;
			else
				Character(c);
		}
	}
	// Writes the white space owed, then the character. A break outranks a blank: in "a </p> <p>b"
	// both are pending when b arrives, and the result is a, two newlines, b.
	void Character(char c)
	{
		if (pendingBreaks > 0 && !out.empty())
			out.append(pendingBreaks, '\n');
		else if (pendingBlank && !out.empty() && out.back() != '\n')
			out += ' ';
		pendingBreaks = 0;
		pendingBlank = false;
		out += c;
	}
	void Word(const std::string& word)
	{
		for (char c : word)
			Character(c);
	}
	void Blank() { pendingBlank = true; }
	// Takes the larger request instead of adding, so a line break beside a paragraph end leaves
	// that paragraph's two newlines as they are.
	void LineBreak() { pendingBreaks = std::max(pendingBreaks, 1); }
	void Paragraph() { pendingBreaks = 2; }
	std::string Finish()
	{
		// White space still pending is dropped. Text that isn't empty ends in a newline; empty
		// text stays empty.
		if (!out.empty())
			out += '\n';
		return out;
	}

private:
	std::string out;
	bool pendingBlank = false;
	int pendingBreaks = 0;
};

}  // namespace

std::string HtmlText::Convert(const std::string& html)
{
	Output out;
	std::string link;       // the address of the open <a>
	std::string linkText;   // and what it shows
	std::string skipUntil;  // the end tag that ends a left-out element
	size_t at = 0;
	while (at < html.size()) {
		char c = html[at];
		if (c == '<') {
			if (html.compare(at, 4, "<!--") == 0) {
				size_t end = html.find("-->", at + 4);
				// A comment that is never closed takes the rest of the input with it.
				at = end == std::string::npos ? html.size() : end + 3;
				continue;
			}
			size_t end = html.find('>', at + 1);
			// An unclosed tag reaches to the end of the input; at then lies one past the size,
			// which ends the loop.
			if (end == std::string::npos)
				end = html.size();
			std::string tag = html.substr(at + 1, end - at - 1);
			at = end + 1;
			bool closing = !tag.empty() && tag[0] == '/';
			size_t nameStart = closing ? 1 : 0;
			size_t nameEnd = nameStart;
			// A tag such as "<!DOCTYPE html>" yields an empty name here, matches no case below and
			// so leaves no trace.
			while (nameEnd < tag.size() && (isalnum((unsigned char) tag[nameEnd])))
				++nameEnd;
			std::string name = Lower(tag.substr(nameStart, nameEnd - nameStart));
			// Inside a left-out element, other tags have no effect until its own end tag comes.
			if (!skipUntil.empty()) {
				if (closing && name == skipUntil)
					skipUntil.clear();
				continue;
			}
			if (!closing && (name == "script" || name == "style" || name == "head" || name == "title")) {
				// A self-closed element has no end tag to wait for; skipping from it would lose
				// everything after it.
				if (tag.empty() || tag.back() != '/')
					skipUntil = name;
				continue;
			}
			if (name == "br")
				out.LineBreak();
			else if (IsBlockTag(name))
				out.Paragraph();
			else if (name == "td" || name == "th")
				out.Blank();
			else if (name == "a" && !closing) {
				link = AttributeValue(tag, "href");
				linkText.clear();
			}
			else if (name == "a" && closing) {
				// Where the text is the address itself, once is enough.
				std::string shown = linkText;
				while (!shown.empty() && shown.back() == ' ')
					shown.pop_back();
				while (!shown.empty() && shown.front() == ' ')
					shown.erase(0, 1);
				// A stray end tag, or a link without an address, has an empty link and writes
				// nothing. The mailto test covers a mail link that shows just the bare address.
				if (!link.empty() && link.compare(0, 11, "javascript:") != 0 && shown != link &&
				    "mailto:" + shown != link) {
					out.Blank();
					out.Word("<" + link + ">");
				}
				// Stops later text from being gathered as part of this link.
				link.clear();
			}
			continue;
		}
		if (!skipUntil.empty()) {
			++at;
			continue;
		}
		std::string piece;
		// AppendReference moves at forward by at least one even when it knows no such reference,
		// so this loop always ends.
		while (at < html.size() && html[at] != '<') {
			if (html[at] == '&')
				AppendReference(html, at, piece);
			else
				piece += html[at++];
		}
		// A no-break space is a blank to the message text.
		std::string spaced;
		for (size_t i = 0; i < piece.size(); ++i) {
			// C2 A0 is the UTF-8 form of U+00A0, whether it came from a reference or stood in the
			// source. As a plain blank it can merge with its neighbours in Text.
			if ((unsigned char) piece[i] == 0xC2 && i + 1 < piece.size() && (unsigned char) piece[i + 1] == 0xA0) {
				spaced += ' ';
				++i;
			}
			else
				spaced += piece[i];
		}
		// Adds up over several runs, because a tag inside the link, such as "<b>", splits its
		// text.
		if (!link.empty())
			linkText += spaced;
		out.Text(spaced);
	}
	return out.Finish();
}
