#include "XMLParser.h"

#include "Attr.h"
#include "CDATASection.h"
#include "Comment.h"
#include "Document.h"
#include "Element.h"
#include "NodeNames.h"
#include "EntityReference.h"
#include "InvalidXMLException.h"
#include "ProcessingInstruction.h"
#include "Text.h"
#include "foundation/UTF8Utils.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>
#include <vector>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

// What each byte can be, for the scanning loops: one load and a test.
enum ByteKind : unsigned char {
	whiteByte = 1,
	endsNameByte = 2,  // an element name or an unquoted attribute value
	endsAttributeNameByte = 4,
	endsEndTagNameByte = 8,
};

struct ByteKinds {
	unsigned char kinds[256] = {};
	constexpr ByteKinds()
	{
		for (unsigned char c : {' ', '\t', '\n', '\r'})
			kinds[c] = whiteByte | endsNameByte | endsAttributeNameByte | endsEndTagNameByte;
		kinds[(unsigned char) '>'] = endsNameByte | endsEndTagNameByte;
		kinds[(unsigned char) '/'] = endsNameByte;
		kinds[(unsigned char) '='] = endsAttributeNameByte;
	}
};

constexpr ByteKinds byteKinds;

inline bool Is(char c, ByteKind kind)
{
	return byteKinds.kinds[(unsigned char) c] & kind;
}

inline bool IsWhite(char c)
{
	return Is(c, whiteByte);
}

inline bool EndsName(char c)
{
	return Is(c, endsNameByte);
}

// Names are short: a loop beats a call to memcmp.
inline bool SameName(string_slice a, string_slice b)
{
	unsigned int length = a.length();
	if (length != b.length())
		return false;
	const char* x = a.begin();
	const char* y = b.begin();
	for (unsigned int i = 0; i < length; ++i) {
		if (x[i] != y[i])
			return false;
	}
	return true;
}

const char* Find(const char* from, const char* end, char c)
{
	const void* found = from < end ? memchr(from, c, end - from) : nullptr;
	return found ? static_cast<const char*>(found) : nullptr;
}

// The first byte from here that is a or b, or end: one pass over a text run
// for both its end and its first reference, sixteen bytes a step.
const char* FindEither(const char* from, const char* end, char a, char b)
{
#if defined(__SSE2__)
	const __m128i as = _mm_set1_epi8(a);
	const __m128i bs = _mm_set1_epi8(b);
	while (end - from >= 16) {
		__m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
		int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, as), _mm_cmpeq_epi8(bytes, bs)));
		if (mask)
			return from + __builtin_ctz((unsigned int) mask);
		from += 16;
	}
#endif
	while (from < end && *from != a && *from != b)
		++from;
	return from;
}

const char* Find(const char* from, const char* end, const char* pattern, size_t length)
{
	if (from >= end)
		return nullptr;
	const void* found = memmem(from, end - from, pattern, length);
	return found ? static_cast<const char*>(found) : nullptr;
}

constexpr int replacementCharacter = 0xFFFD;
constexpr int lastCodePoint = 0x10FFFF;

void AppendUTF8(qstring& out, int codePoint)
{
	if (codePoint == 0)
		return;
	// Nothing outside Unicode, and no UTF-16 surrogate on its own, can be
	// written as UTF-8; show that something was there.
	if (codePoint < 0 || codePoint > lastCodePoint || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
		codePoint = replacementCharacter;
	UTF8Utils::AppendChar(out, codePoint);
}

String OwnedCopy(string_slice bytes)
{
	if (bytes.empty())
		return String();
	String copy(bytes);
	copy.detach();
	return copy;
}

char PredefinedEntity(string_slice name)
{
	if (name == "amp")
		return '&';
	if (name == "lt")
		return '<';
	if (name == "gt")
		return '>';
	if (name == "apos")
		return '\'';
	if (name == "quot")
		return '"';
	return 0;
}

// The attributes of the tag being read, in the order they came.
struct PendingAttribute {
	Attr* attr;
	unsigned int order;
	const char* location;
};

// Buffers that every parse on a thread reuses, so that parsing allocates
// nothing but the tree. Neither is in use across a nested call.
thread_local qstring scratch;
thread_local std::vector<PendingAttribute> pendingAttributes;
// The names of the elements open around the cursor, outermost first.
thread_local std::vector<string_slice> openNames;

// Element and attribute names met lately on this thread, by a hash of their bytes, so
// that most tags find their name's entry without the shared table's lock.
// The entries never die, so the cache outlives every parse.
constexpr size_t nameCacheSize = 512;
thread_local const string_slice* nameCache[nameCacheSize];

const string_slice* InternName(string_slice name)
{
	// Names are told apart well enough by their length and three bytes.
	unsigned int length = name.length();
	const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name.begin());
	size_t hash = length * 0x9E3779B1u;
	if (length)
		hash ^= bytes[0] | (bytes[length - 1] << 8) | (bytes[length / 2] << 16);
	hash *= 0x85EBCA6Bu;
	const string_slice*& cached = nameCache[(hash >> 16) & (nameCacheSize - 1)];
	if (!cached || !SameName(*cached, name))
		cached = NodeNames::Intern(name);
	return cached;
}

// A buffer that grew for one huge text is not kept at that size.
constexpr int largestKeptScratch = 1 << 20;

// Texts with references can be long: grow by doubling, not by the slop.
void Gather(string_slice bytes)
{
	scratch.makeRoom(bytes.length());
	scratch += bytes;
}

inline bool IsBreakOrTab(char c)
{
	return c == '\t' || c == '\n' || c == '\r';
}

bool HasBreakOrTab(const char* from, const char* to)
{
	for (const char* p = from; p < to; ++p) {
		if (IsBreakOrTab(*p))
			return true;
	}
	return false;
}

// An attribute value as XML reads it: each line break (CR LF counting as
// one) and each tab is a blank.
void GatherAttributeValue(string_slice bytes)
{
	scratch.makeRoom(bytes.length());
	for (const char* p = bytes.begin(); p < bytes.end(); ++p) {
		if (!IsBreakOrTab(*p))
			scratch += *p;
		else {
			scratch += ' ';
			if (*p == '\r' && p + 1 < bytes.end() && p[1] == '\n')
				++p;
		}
	}
}

}  // namespace

template <typename NodeClass, typename... Arguments>
inline NodeClass* XMLParser::Make(Arguments&&... arguments)
{
	static_assert(sizeof(NodeClass) <= NodePool::largestPooled);
	return new (document->Arena()) NodeClass(std::forward<Arguments>(arguments)...);
}

String XMLParser::CharToUTF8(int codePoint)
{
	qstring bytes;
	AppendUTF8(bytes, codePoint);
	return OwnedCopy(bytes);
}

Document* XMLParser::Parse()
{
	Document* result = new Document();
	try {
		ParseInto(result);
	}
	catch (...) {
		delete result;
		throw;
	}
	return result;
}

void XMLParser::ParseInto(Document* target)
{
	document = target;
	cursor = text.begin();
	depth = 0;
	repairs.clear();
	openElements = &openNames;  // found once: thread-local access costs a call
	openElements->clear();
	ParsePCDataInto(document, string_slice(), nullptr);
	std::stable_sort(repairs.begin(), repairs.end(),
	                 [](const XMLRepair& a, const XMLRepair& b) { return a.Location() < b.Location(); });
}

bool XMLParser::IsOpen(string_slice name) const
{
	return std::find(openElements->begin(), openElements->end(), name) != openElements->end();
}

[[noreturn]] void XMLParser::Fail(const char* location) const
{
	throw InvalidXMLException(text, location);
}

// The prefixes are literals: their length is known here, so the test
// compiles to a few byte compares instead of strlen and memcmp.
template <size_t N>
bool XMLParser::LookingAt(const char (&prefix)[N]) const
{
	return (size_t) (text.end() - cursor) >= N - 1 && memcmp(cursor, prefix, N - 1) == 0;
}

bool XMLParser::AtWhitespace() const
{
	return cursor < text.end() && IsWhite(*cursor);
}

void XMLParser::SkipWhitespace()
{
	const char* end = text.end();
	while (cursor < end && IsWhite(*cursor))
		++cursor;
}

void XMLParser::ParsePCDataInto(CompositeNode* parent, string_slice endTagName, const char* startTag)
{
	bool inElement = parent != document;
	const char* end = text.end();
	while (cursor < end) {
		const char* mark = cursor;
		SkipWhitespace();
		if (cursor >= end)
			break;
		if (*cursor != '<') {
			cursor = mark;
			ParseTextInto(parent, '<');
			continue;
		}
		if (cursor > mark)
			parent->AppendNew(Make<Text>(string_slice(mark, cursor)));
		// The byte after "<" tells the kinds apart; only "<!" needs more.
		char next = cursor + 1 < end ? cursor[1] : 0;
		if (next == '?')
			parent->AppendNew(ParseProcessingInstruction());
		else if (next == '!' && LookingAt("<!--"))
			parent->AppendNew(ParseComment());
		else if (next == '!' && LookingAt("<![CDATA["))
			parent->AppendNew(ParseCDATASection());
		else if (next == '!' && LookingAt("<!DOCTYPE")) {
			const char* start = cursor;
			SkipDoctype();
			if (parent == document) {
				unsigned long before = 0;
				for (Node* child = document->FirstChild(); child; child = child->NextSibling())
					++before;
				document->AddDoctype(string_slice(start, cursor), before);
			}
		}
		else if (next == '/') {
			const char* tag = cursor;
			string_slice name = ParseEndTag();
			if (inElement && SameName(name, endTagName))
				return;
			if (inElement && IsOpen(name)) {
				// It closes an element around this one: this one ends here too.
				repairs.emplace_back(XMLRepair::ClosedByOuterEndTag, tag, endTagName, name);
				cursor = tag;  // leave it for the enclosing level
				return;
			}
			// Nothing open has that name: dropping the tag keeps the rest.
			repairs.emplace_back(XMLRepair::StrayEndTag, tag, name);
		}
		else
			parent->AppendNew(ParseElement());
	}
	if (inElement)
		repairs.emplace_back(XMLRepair::ClosedByEndOfText, startTag, endTagName);
}

Node* XMLParser::ParseElement()
{
	const char* end = text.end();
	const char* start = cursor;
	if (depth >= maxNestingDepth)
		Fail(start);
	++cursor;
	const char* nameStart = cursor;
	while (cursor < end && !EndsName(*cursor))
		++cursor;
	Element* element = Make<Element>(InternName(string_slice(nameStart, cursor)));
	// Each reach of a thread-local object goes through a call: once here.
	std::vector<PendingAttribute>& pending = pendingAttributes;
	try {
		pending.clear();
		while (true) {
			if (cursor >= end)
				Fail(end);
			if (*cursor == '>' || *cursor == '/')
				break;
			SkipWhitespace();
			if (cursor >= end)
				Fail(end);
			if (*cursor == '>' || *cursor == '/')
				break;
			const char* location = cursor;
			Attr* attr = static_cast<Attr*>(ParseAttribute());
			pending.push_back({attr, (unsigned int) pending.size(), location});
		}
		StoreAttributes(element);
		bool emptyTag = false;
		if (*cursor == '/') {
			++cursor;
			if (cursor >= end || *cursor != '>')
				Fail(cursor);
			emptyTag = true;
		}
		++cursor;
		if (!emptyTag) {
			++depth;
			openElements->push_back(element->TagName());
			ParsePCDataInto(element, element->TagName(), start);
			openElements->pop_back();
			--depth;
		}
	}
	catch (...) {
		for (PendingAttribute& attribute : pending)
			delete attribute.attr;
		pending.clear();
		delete element;
		throw;
	}
	return element;
}

void XMLParser::StoreAttributes(Element* element)
{
	// Linked in name order, as the element keeps them, each after the one
	// before. Among attributes of one name the later replaces the earlier,
	// as storing them as they came would.
	auto before = [](const PendingAttribute& a, const PendingAttribute& b) {
		string_slice x = a.attr->Name(), y = b.attr->Name();
		return x < y || (x == y && a.order < b.order);
	};
	std::vector<PendingAttribute>& pending = pendingAttributes;
	if (pending.empty())
		return;
	if (!std::is_sorted(pending.begin(), pending.end(), before))
		std::sort(pending.begin(), pending.end(), before);
	Attr* first = nullptr;
	Attr* last = nullptr;
	for (size_t i = 0; i < pending.size(); ++i) {
		Attr* attr = pending[i].attr;
		pending[i].attr = nullptr;
		if (i + 1 < pending.size() && attr->Name() == pending[i + 1].attr->Name()) {
			// The later one replaces it.
			repairs.emplace_back(XMLRepair::RepeatedAttribute, pending[i + 1].location, attr->Name());
			delete attr;
			continue;
		}
		attr->HalfSpliceAfter(last);
		if (!first)
			first = attr;
		last = attr;
	}
	element->AdoptAttributes(first);
	pending.clear();
}

Node* XMLParser::ParseAttribute()
{
	const char* end = text.end();
	const char* nameStart = cursor;
	while (cursor < end && !Is(*cursor, endsAttributeNameByte))
		++cursor;
	if (cursor >= end)
		Fail(nameStart);
	string_slice name(nameStart, cursor);
	if (IsWhite(*cursor)) {
		SkipWhitespace();
		if (cursor >= end || *cursor != '=')
			Fail(cursor);
	}
	++cursor;
	SkipWhitespace();
	Attr* attr = Make<Attr>(InternName(name));
	try {
		if (cursor >= end)
			Fail(end);
		if (*cursor == '"' || *cursor == '\'') {
			char quote = *cursor++;
			// A value without references, line breaks or tabs is its bytes:
			// the attribute keeps them in place of a Text child.
			const char* first = FindEither(cursor, end, quote, '&');
			if (first < end && *first == quote && !HasBreakOrTab(cursor, first)) {
				if (first > cursor)
					attr->SetValueInPlace(string_slice(cursor, first));
				cursor = first;
			}
			else
				ParseTextInto(attr, quote, true);
			if (cursor < end)
				++cursor;
		}
		else {
			const char* valueStart = cursor;
			while (cursor < end && !EndsName(*cursor))
				++cursor;
			if (cursor >= end)
				Fail(end);
			repairs.emplace_back(XMLRepair::UnquotedValue, valueStart, name);
			attr->AppendNew(Make<Text>(string_slice(valueStart, cursor)));
		}
	}
	catch (...) {
		delete attr;
		throw;
	}
	return attr;
}

void XMLParser::ParseTextInto(CompositeNode* parent, char stop, bool attributeValue)
{
	const char* end = text.end();
	// The text gathered so far is either borrowed (gatherStart to cursor)
	// or, once a reference has been replaced, copied into scratch (which
	// is only read while copied is set, and is assigned when it is set).
	// An attribute value with line breaks or tabs is always copied, as
	// they are read as blanks.
	const char* gatherStart = cursor;
	if (!attributeValue) {
		// Most texts hold no reference: then the run is all there is.
		const char* first = FindEither(cursor, end, stop, '&');
		if (first == end || *first == stop) {
			cursor = first;
			if (cursor > gatherStart)
				parent->AppendNew(Make<Text>(string_slice(gatherStart, cursor)));
			return;
		}
	}
	bool copied = false;
	bool blanks = false;
	const char* limit = Find(cursor, end, stop);
	if (!limit)
		limit = end;
	auto gather = [&blanks](string_slice bytes) {
		if (blanks)
			GatherAttributeValue(bytes);
		else
			Gather(bytes);
	};
	auto copyWhenBlanksNeeded = [&]() {
		if (blanks || !attributeValue || !HasBreakOrTab(cursor, limit))
			return;
		if (!copied) {
			scratch = "";
			Gather(string_slice(gatherStart, cursor));
			copied = true;
		}
		blanks = true;
	};
	copyWhenBlanksNeeded();
	while (true) {
		const char* amp = Find(cursor, limit, '&');
		if (!amp) {
			if (copied)
				gather(string_slice(cursor, limit));
			cursor = limit;
			break;
		}
		if (copied)
			gather(string_slice(cursor, amp));
		const char* nameStart = amp + 1;
		const char* semicolon = Find(nameStart, end, ';');
		if (!semicolon)
			Fail(nameStart);
		string_slice name(nameStart, semicolon);
		bool charRef = !name.empty() && name[0] == '#';
		char predefined = charRef ? 0 : PredefinedEntity(name);
		if (charRef || predefined) {
			if (!copied) {
				scratch = "";
				gather(string_slice(gatherStart, amp));
				copied = true;
			}
			scratch.makeRoom(4);  // the longest character
			if (predefined)
				scratch += predefined;
			else if (name.length() > 1 && name[1] == 'x')
				AppendUTF8(scratch, ParseHex(name.substr(2, ~0u)));
			else
				AppendUTF8(scratch, name.substr(1, ~0u).asInt());
		}
		else {
			String gathered = copied ? OwnedCopy(scratch) : String(string_slice(gatherStart, amp));
			parent->AppendNew(Make<Text>(gathered));
			parent->AppendNew(Make<EntityReference>(name));
			gatherStart = semicolon + 1;
			copied = blanks;
			if (copied)
				scratch = "";
		}
		cursor = semicolon + 1;
		// A name may run past the stop byte; then look for the next one.
		if (cursor > limit) {
			limit = Find(cursor, end, stop);
			if (!limit)
				limit = end;
			copyWhenBlanksNeeded();
		}
	}
	if (copied) {
		if (scratch.length())
			parent->AppendNew(Make<Text>(OwnedCopy(scratch)));
		if (scratch.capacity() > largestKeptScratch) {
			scratch = "";
			scratch.reserve(qstring::initialCapacity, false);
		}
	}
	else if (cursor > gatherStart)
		parent->AppendNew(Make<Text>(string_slice(gatherStart, cursor)));
}

int XMLParser::ParseHex(string_slice digits)
{
	long long value = 0;
	for (char c : digits) {
		int digit;
		if (c >= '0' && c <= '9')
			digit = c - '0';
		else if (c >= 'A' && c <= 'F')
			digit = c - 'A' + 10;
		else if (c >= 'a' && c <= 'f')
			digit = c - 'a' + 10;
		else
			continue;
		value = value * 16 + digit;
		if (value > lastCodePoint)
			value = lastCodePoint + 1;  // out of range however long it goes on
	}
	return (int) value;
}

Node* XMLParser::ParseProcessingInstruction()
{
	const char* end = text.end();
	const char* start = cursor;
	cursor += 2;
	SkipWhitespace();
	const char* targetStart = cursor;
	while (cursor < end && !IsWhite(*cursor) && !(*cursor == '?' && cursor + 1 < end && cursor[1] == '>'))
		++cursor;
	if (cursor >= end)
		Fail(start);
	string_slice target(targetStart, cursor);
	SkipWhitespace();
	const char* close = Find(cursor, end, "?>", 2);
	if (!close)
		Fail(start);
	string_slice data(cursor, close);
	cursor = close + 2;
	return Make<ProcessingInstruction>(target, data);
}

Node* XMLParser::ParseComment()
{
	const char* start = cursor;
	const char* close = Find(cursor + 4, text.end(), "-->", 3);
	if (!close)
		Fail(start);
	cursor = close + 3;
	return Make<Comment>(string_slice(start + 4, close));
}

Node* XMLParser::ParseCDATASection()
{
	const char* start = cursor;
	const char* close = Find(cursor + 9, text.end(), "]]>", 3);
	if (!close)
		Fail(start);
	cursor = close + 3;
	return Make<CDATASection>(string_slice(start + 9, close));
}

void XMLParser::SkipDoctype()
{
	const char* end = text.end();
	const char* start = cursor;
	cursor += 9;
	int nesting = 1;
	while (cursor < end) {
		char c = *cursor++;
		if (c == '<')
			++nesting;
		else if (c == '>') {
			if (--nesting < 1)
				return;
		}
		else if (c == '"' || c == '\'') {
			const char* close = Find(cursor, end, c);
			cursor = close ? close + 1 : end;
		}
	}
	// An unfinished declaration would swallow the whole document.
	Fail(start);
}

string_slice XMLParser::ParseEndTag()
{
	const char* end = text.end();
	cursor += 2;
	SkipWhitespace();
	const char* nameStart = cursor;
	while (cursor < end && !Is(*cursor, endsEndTagNameByte))
		++cursor;
	string_slice name(nameStart, cursor);
	if (AtWhitespace()) {
		const char* close = Find(cursor, end, '>');
		cursor = close ? close : end;
	}
	if (cursor >= end)
		Fail(nameStart - 2);
	++cursor;
	return name;
}
