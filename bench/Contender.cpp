/*
 * Puts each parser behind the same two plain functions: one parses a buffer and frees the result
 * before it returns, the other leaves the tree alive and hands back a function that frees it.
 * Contender::All pairs them with their labels and is the way in, as the rest has internal linkage.
 * Refusal is a result, not an error: false from the first kind, an empty Release from the second.
 * Both functions of a pair must use the same options, or their figures would describe different
 * trees.
 */
#include "Contender.h"

#include "dom/Document.h"
#include "dom/InvalidXMLException.h"
#include "dom/XMLParser.h"

#include <algorithm>
#include <climits>
#include <expat.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlversion.h>
#include <pugixml.hpp>

[[maybe_unused]] static constexpr bool useAssertions = true;

namespace {

bool ParseOurs(const std::string& bytes)
{
	try {
		Document* document = XMLParser(string_slice(bytes.data(), bytes.data() + bytes.size())).Parse();
		delete document;
		return true;
	}
	catch (const InvalidXMLException&) {
		return false;
	}
}

// The closure holds a bare pointer, so the caller must run the Release exactly once: not at all
// leaks the tree, twice (even through a copy) deletes it twice. Test for an empty Release first,
// as calling one throws std::bad_function_call.
Contender::Release HoldOurs(const std::string& bytes)
{
	try {
		Document* document = XMLParser(string_slice(bytes.data(), bytes.data() + bytes.size())).Parse();
		return [document] { delete document; };
	}
	catch (const InvalidXMLException&) {
		return {};
	}
}

// Refused input is reported by the bench itself, once. The handler's
// argument became const in libxml2 2.12.
#if LIBXML_VERSION >= 21200
void IgnoreLibxml2Error(void*, const xmlError*)
{
}
#else
void IgnoreLibxml2Error(void*, xmlError*)
{
}
#endif

bool ParseLibxml2(const std::string& bytes)
{
	// xmlReadMemory takes an int length, so a buffer above INT_MAX (2147483647 bytes) counts as
	// refused instead of being passed with a wrapped size.
	if (bytes.size() > INT_MAX)
		return false;
	xmlDocPtr document = xmlReadMemory(bytes.data(), (int) bytes.size(), "bench.xml", nullptr, 0);
	if (!document)
		return false;
	xmlFreeDoc(document);
	return true;
}

Contender::Release HoldLibxml2(const std::string& bytes)
{
	if (bytes.size() > INT_MAX)
		return {};
	xmlDocPtr document = xmlReadMemory(bytes.data(), (int) bytes.size(), "bench.xml", nullptr, 0);
	if (!document)
		return {};
	return [document] { xmlFreeDoc(document); };
}

bool ParsePugixml(const std::string& bytes)
{
	pugi::xml_document document;
	return bool(document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default));
}

// Keeps what ours keeps: white-space texts, comments, processing
// instructions. For comparison only; the target is against the default.
bool ParsePugixmlFull(const std::string& bytes)
{
	pugi::xml_document document;
	unsigned options =
		pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;
	return bool(document.load_buffer(bytes.data(), bytes.size(), options));
}

Contender::Release HoldPugixml(const std::string& bytes, unsigned options)
{
	// On the heap because the tree must outlive this call, and an xml_document cannot be copied
	// into the std::function.
	auto* document = new pugi::xml_document;
	if (!document->load_buffer(bytes.data(), bytes.size(), options)) {
		delete document;
		return {};
	}
	return [document] { delete document; };
}

Contender::Release HoldPugixmlDefault(const std::string& bytes)
{
	return HoldPugixml(bytes, pugi::parse_default);
}

Contender::Release HoldPugixmlFull(const std::string& bytes)
{
	return HoldPugixml(bytes, pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi |
	                              pugi::parse_declaration);
}

void XMLCALL ExpatStart(void*, const XML_Char*, const XML_Char**)
{
}
void XMLCALL ExpatEnd(void*, const XML_Char*)
{
}
void XMLCALL ExpatCharacters(void* userData, const XML_Char*, int length)
{
	*static_cast<size_t*>(userData) += (size_t) length;
}

bool ParseExpat(const std::string& bytes)
{
	XML_Parser parser = XML_ParserCreate(nullptr);
	if (!parser)
		return false;
	size_t characters = 0;
	XML_SetUserData(parser, &characters);
	XML_SetElementHandler(parser, ExpatStart, ExpatEnd);
	XML_SetCharacterDataHandler(parser, ExpatCharacters);
	// Expat takes int lengths: feed a huge buffer in pieces.
	constexpr size_t piece = size_t(1) << 30;
	bool ok = true;
	size_t offset = 0;
	// The body runs once even for empty input, so that expat gets its final call and can refuse
	// it. A buffer of 2.5 GiB goes in as 1, 1 and 0.5 GiB, with last true on the third alone.
	do {
		size_t length = std::min(piece, bytes.size() - offset);
		bool last = offset + length == bytes.size();
		ok = XML_Parse(parser, bytes.data() + offset, (int) length, last) == XML_STATUS_OK;
		offset += length;
	} while (ok && offset < bytes.size());
	XML_ParserFree(parser);
	return ok;
}

// Expat builds no tree: nothing is held.
Contender::Release HoldExpat(const std::string& bytes)
{
	if (!ParseExpat(bytes))
		return {};
	// Does nothing but is not empty: an empty Release would mean refusal.
	return [] {};
}

}  // namespace

std::vector<Contender> Contender::All()
{
	xmlInitParser();
	xmlSetStructuredErrorFunc(nullptr, IgnoreLibxml2Error);
	return {
		Contender("ours", "DOM tree, then deleted", ParseOurs, HoldOurs),
		Contender("libxml2", "xmlReadMemory tree, xmlFreeDoc", ParseLibxml2, HoldLibxml2),
		Contender("pugixml", "load_buffer, parse_default", ParsePugixml, HoldPugixmlDefault),
		Contender("pugixml+", "the same, keeping white space, comments, PIs", ParsePugixmlFull, HoldPugixmlFull),
		Contender("expat", "SAX, no tree", ParseExpat, HoldExpat),
	};
}
