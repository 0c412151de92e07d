#include "XMLInput.h"

#include "NotXMLException.h"
#include "foundation/TextPosition.h"

#include <cstring>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

inline bool IsWhite(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool StartsWith(const char* p, const char* end, const char* prefix)
{
	size_t length = strlen(prefix);
	return (size_t) (end - p) >= length && memcmp(p, prefix, length) == 0;
}

// A byte that may be part of an element's name. Beyond ASCII every byte is
// accepted, as names may hold any letter.
bool IsNameByte(char c)
{
	unsigned char b = (unsigned char) c;
	return b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '_' ||
	       c == ':' || c == '-' || c == '.';
}

bool IsNameStart(char c)
{
	return IsNameByte(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.';
}

// "<" and a name that ends where a tag's name ends.
bool AtStartTag(const char* p, const char* end)
{
	if (end - p < 2 || *p != '<' || !IsNameStart(p[1]))
		return false;
	for (++p; p < end && IsNameByte(*p); ++p) {
	}
	return p == end || IsWhite(*p) || *p == '>' || *p == '/';
}

constexpr const char notXML[] = "it isn't an XML document ";

}  // namespace

XMLInput::XMLInput(string_slice bytes)
{
	ChooseEncoding(bytes);
	if (encoding.ReadsAsUTF8())
		text = bytes;
	else {
		unsigned int badOffset = 0;
		if (!encoding.Decode(bytes, decoded, &badOffset))
			throw NotXMLException(std::string("it isn't valid ") + encoding.Name() + " text (byte " +
			                      std::to_string(badOffset + 1) + " doesn't decode)");
		text = decoded;
	}
	Check();
}

string_slice XMLInput::DeclaredEncoding(string_slice bytes)
{
	const char* p = bytes.begin();
	const char* end = bytes.end();
	if (!StartsWith(p, end, "<?"))
		return string_slice();
	// The parser reads white space before the target as nothing, so a
	// declaration spelled "<?  xml" is one here too: the tree written back
	// says "<?xml", and its text must be read the same way both times.
	const char* target = p + 2;
	while (target < end && IsWhite(*target))
		++target;
	if (!StartsWith(target, end, "xml") || end - target < 4 || !IsWhite(target[3]))
		return string_slice();
	const void* found = memmem(p, end - p, "?>", 2);
	const char* close = found ? static_cast<const char*>(found) : end;
	// The pseudo-attribute's name, standing on its own.
	const char* name = target + 3;
	while (true) {
		const void* word = memmem(name, close - name, "encoding", 8);
		if (!word)
			return string_slice();
		name = static_cast<const char*>(word);
		if (IsWhite(name[-1]))
			break;
		name += 8;
	}
	p = name + 8;
	while (p < close && IsWhite(*p))
		++p;
	if (p >= close || *p != '=')
		return string_slice();
	for (++p; p < close && IsWhite(*p); ++p) {
	}
	if (p >= close || (*p != '"' && *p != '\''))
		return string_slice();
	const void* quote = memchr(p + 1, *p, close - p - 1);
	if (!quote)
		return string_slice();
	return string_slice(p + 1, static_cast<const char*>(quote));
}

void XMLInput::ChooseEncoding(string_slice bytes)
{
	const unsigned char* b = (const unsigned char*) bytes.begin();
	unsigned int length = bytes.length();
	// A byte order mark decides; it stays in the text, as U+FEFF, so that
	// writing the tree back writes it again.
	if (length >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
		encoding = TextEncoding(TextEncoding::UTF16LE);
		return;
	}
	if (length >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
		encoding = TextEncoding(TextEncoding::UTF16BE);
		return;
	}
	if (length >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
		return;
	// Without the mark, UTF-16 shows in the declaration's first two characters.
	if (length >= 4 && b[0] == '<' && b[1] == 0 && b[2] == '?' && b[3] == 0) {
		encoding = TextEncoding(TextEncoding::UTF16LE);
		return;
	}
	if (length >= 4 && b[0] == 0 && b[1] == '<' && b[2] == 0 && b[3] == '?') {
		encoding = TextEncoding(TextEncoding::UTF16BE);
		return;
	}
	string_slice name = DeclaredEncoding(bytes);
	if (name.empty())
		return;
	if (!TextEncoding::FromName(name, &encoding)) {
		throw NotXMLException("it is written in the encoding \"" + std::string(name.begin(), name.length()) +
		                      "\", which Tarnwick can't read");
	}
	// A declaration of UTF-16 on bytes without its byte order mark is wrong
	// about them: they are read as UTF-8, as they always were.
	if (encoding.GetKind() == TextEncoding::UTF16LE || encoding.GetKind() == TextEncoding::UTF16BE)
		encoding = TextEncoding();
}

void XMLInput::Check() const
{
	const char* p = text.begin();
	const char* end = text.end();
	if (const void* zero = memchr(p, 0, end - p)) {
		TextPosition at = TextPosition::Of(text, static_cast<const char*>(zero));
		throw NotXMLException(std::string(notXML) + "(it holds binary data: a zero byte at line " +
		                      std::to_string(at.line) + ", column " + std::to_string(at.column) + ")");
	}
	if (StartsWith(p, end, "\xEF\xBB\xBF"))
		p += 3;
	// Declarations, comments and processing instructions may come before the
	// first element; a document type declaration is left to the parser.
	while (true) {
		while (p < end && IsWhite(*p))
			++p;
		if (p >= end || StartsWith(p, end, "<!DOCTYPE") || AtStartTag(p, end))
			return;
		const char* close = nullptr;
		if (StartsWith(p, end, "<?"))
			close = "?>";
		else if (StartsWith(p, end, "<!--"))
			close = "-->";
		else
			break;
		const void* found = memmem(p + 2, end - p - 2, close, strlen(close));
		if (!found)
			return;  // the parser says where
		p = static_cast<const char*>(found) + strlen(close);
	}
	throw NotXMLException(std::string(notXML) + "(it doesn't start with an element)");
}
