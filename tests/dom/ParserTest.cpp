/*
 * Checks what the parser makes of a text: the tree it builds, the byte at which it gives up, and
 * the repairs it records when it carries on. Short inputs run through Dump, which compares a
 * printed tree, or FailureOffset, which compares an error position. Further tests look at memory:
 * parsed values point into the input where they can, names share one entry, and attributes make
 * nodes and maps only on demand. Because of that borrowing, a test that reads values from a
 * document later keeps the input string in a local that outlives it.
 */
#include "TreeDump.h"
#include "dom/Document.h"
#include "dom/Attr.h"
#include "dom/Element.h"
#include "dom/NamedNodeMap.h"
#include "dom/NodePool.h"
#include "dom/InvalidXMLException.h"
#include "dom/Text.h"
#include "dom/XMLParser.h"
#include "dom/XMLStringWriter.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The slice points at the caller's bytes without copying them, so the string must live as long as
// values are read from the document. The parser itself is a temporary; the document does not need
// it afterwards.
std::unique_ptr<Document> Parse(const std::string& text)
{
	return std::unique_ptr<Document>(XMLParser(string_slice(text.data(), (unsigned int) text.size())).Parse());
}

std::string Dump(const std::string& text)
{
	// The document is dumped and destroyed within this expression, so the text may be a temporary.
	return ChildrenDump(Parse(text).get());
}

// Where the parse of the text was refused, as a byte offset (-1: accepted).
long FailureOffset(const std::string& text, std::string* message = nullptr)
{
	try {
		Parse(text);
	}
	catch (const InvalidXMLException& e) {
		if (message)
			*message = Str(e.Message());
		// Location points into the parsed text, so the distance from its beginning is the byte
		// offset. The message is filled in only on a refusal and otherwise left as it was.
		return e.Location() - e.Text().begin();
	}
	return -1;
}

}  // namespace

TEST(XMLParser, Trees)
{
	// In the dumps C marks a CDATA section, ? an instruction, ! a comment and & an entity
	// reference that was kept as a node. A known reference melts into the surrounding text, while
	// an unknown one splits it, with an empty text in front if nothing came before it. References
	// in an unquoted value stay as written. White space at the very end of the input makes no
	// text, though inside an element it does.
	struct Case {
		const char* input;
		const char* tree;
	} cases[] = {
		{"<a b=\"1\" a='<2'/>", "E:a{a=T\"<2\" b=T\"1\"}"},
		{"<p>x &amp; y</p>", "E:p(T\"x & y\")"},
		{"<p>&#233;&#xE9;</p>", "E:p(T\"\xC3\xA9\xC3\xA9\")"},
		{"<p>[&#X41;]</p>", "E:p(T\"[]\")"},
		{"<p>&lt;&gt;&apos;&quot;</p>", "E:p(T\"<>'\\\"\")"},
		{"<p>&nbsp;rest</p>", "E:p(T\"\" &nbsp T\"rest\")"},
		{"<p>a&x;b&y;</p>", "E:p(T\"a\" &x T\"b\" &y)"},
		{"<p>a&amp;&x;</p>", "E:p(T\"a&\" &x)"},
		{"<a t=\"x&amp;y&ent;z\"/>", "E:a{t=T\"x&y\" &ent T\"z\"}"},
		{"<a x=1>", "E:a{x=T\"1\"}"},
		{"<a x = 'v' >t</a>", "E:a{x=T\"v\"}(T\"t\")"},
		{"<a x=&amp;/>", "E:a{x=T\"&amp;\"}"},
		{"<a b='1' b='2'/>", "E:a{b=T\"2\"}"},
		{"<a z='1' y='2' z='3' x='4' y='5'/>", "E:a{x=T\"4\" y=T\"5\" z=T\"3\"}"},
		{"<a><b>text</a>", "E:a(E:b(T\"text\"))"},
		{"<a></b>more", "E:a(T\"more\")"},  // a stray end tag is left out, not the rest
		{"<a>x</a><b>y</b>", "E:a(T\"x\") E:b(T\"y\")"},
		{"<a>\n  <b/>\n</a>\n\n", "E:a(T\"\\n  \" E:b T\"\\n\")"},
		{"  text <b/> tail  ", "T\"  text \" E:b T\" tail  \""},
		{"<?xml version=\"1.0\"?><r/>", "?xml\"version=\\\"1.0\\\"\" E:r"},
		{"<?pi   data with space  ?>", "?pi\"data with space  \""},
		{"<?empty?>", "?empty\"\""},
		{"<!-- a -- b --><r/>", "!\" a -- b \" E:r"},
		{"<r><![CDATA[<not> &tags;]]></r>", "E:r(C\"<not> &tags;\")"},
		{"<!DOCTYPE r [ <!ELEMENT r (#PCDATA)> <!ENTITY e \"a>b\"> ]><r/>", "E:r"},
		{"<r></ r >after</r>", "E:r T\"after\""},
		{"<>x</>", "E:(T\"x\")"},
		{"<A></a>", "E:A"},
		{"<a><b><c>deep</c></b></a>", "E:a(E:b(E:c(T\"deep\")))"},
		{"", ""},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Dump(c.input), c.tree) << c.input;
}

TEST(XMLParser, Refusals)
{
	// Offsets count from 0: in "<p>a & b</p>" the '&' is byte 5, so the refusal points at 6. A
	// text that ends inside a start tag is refused at its length, such as 9 for "<a b='1' ", while
	// an unclosed comment, section, instruction or doctype points back to where it began.
	struct Case {
		const char* input;
		long offset;
	} cases[] = {
		{"<p>a & b</p>", 6},  // no ';' after '&': the byte after it
		{"<a x>", 3},         // an attribute without a value: its name
		{"<a x y='1'>", 5},   // after white space the next byte must be '='
		{"<a x=1", 6},        // an unquoted value running to the end
		{"<a x=", 5},
		{"<a / >", 4},  // a blank between '/' and '>'
		{"<a", 2},      // the end of the text inside a tag
		{"<a b='1' ", 9},
		{"<p><!-- open", 3},  // unterminated comment: its '<'
		{"<p><![CDATA[ open", 3},
		{"<?pi never closed", 0},
		{"<?target", 0},
		{"<a></a", 3},  // end tag without '>': two bytes before its name
		{"<a></   a", 6},
		{"<!DOCTYPE r [ <!ELEMENT r> ", 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(FailureOffset(c.input), c.offset) << c.input;
}

TEST(XMLParser, ErrorMessageShowsThirtyBytesFromThePosition)
{
	std::string message;
	// The first line takes six bytes, "<doc>" and the line feed, so the comment that is never
	// closed starts at offset 6.
	std::string text = "<doc>\n<!-- this comment is never closed, and it goes on";
	EXPECT_EQ(FailureOffset(text, &message), 6);
	EXPECT_EQ(message, "Invalid XML, somewhere near:\n\n" + text.substr(6, 30));

	// Thirty bytes would end inside the last character: it is left out whole.
	std::string accented = "<doc>\n<!-- " + std::string(24, 'x') + "\xC3\xA9\xC3\xA9";
	// "<!-- " and 24 letters make 29 bytes, so the thirtieth would be the first half of a two-byte
	// character.
	EXPECT_EQ(FailureOffset(accented, &message), 6);
	EXPECT_EQ(message, "Invalid XML, somewhere near:\n\n<!-- " + std::string(24, 'x'));

	std::string shortTail = "<doc a='1' b";
	// Fewer than thirty bytes remain here, so the message simply ends with the text.
	EXPECT_EQ(FailureOffset(shortTail, &message), 11);
	EXPECT_EQ(message, "Invalid XML, somewhere near:\n\nb");
}

TEST(XMLParser, RepairsOfTextsThatAreNotWellFormed)
{
	// The position depends on the repair. An element closed by an outer end tag is reported at
	// that end tag, innermost first. One left open at the end of the input is reported at its own
	// start tag, which puts the outermost first. A repeated attribute points at the later name,
	// and an unquoted value at its first byte.
	struct Case {
		const char* input;
		const char* tree;
		std::vector<std::string> repairs;  // "OFFSET description", in text order
	} cases[] = {
		{"<a><b>text</a>", "E:a(E:b(T\"text\"))", {"10 <b> had no end tag; </a> closed it"}},
		{"<a><b><c>x</a>y",
	     "E:a(E:b(E:c(T\"x\"))) T\"y\"",
	     {"10 <c> had no end tag; </a> closed it", "10 <b> had no end tag; </a> closed it"}},
		{"<a>x</b>y</a>", "E:a(T\"x\" T\"y\")", {"4 </b> matched no open element and was left out"}},
		{"</a><r/>", "E:r", {"0 </a> matched no open element and was left out"}},
		{"<r/></>after", "E:r T\"after\"", {"4 </> matched no open element and was left out"}},
		{"<a><b>open",
	     "E:a(E:b(T\"open\"))",
	     {"0 <a> had no end tag; the end of the file closed it",
	      "3 <b> had no end tag; the end of the file closed it"}},
		{"<a x='1' y='2' x='3'/>",
	     "E:a{x=T\"3\" y=T\"2\"}",
	     {"15 the attribute x was given more than once; the last value was kept"}},
		{"<a x=1/>", "E:a{x=T\"1\"}", {"5 the value of the attribute x had no quotes"}},
		// Well-formed: nothing to report.
		{"<?xml version='1.0'?><!-- c --><a x='1'><b/>t<c>u</c></a>",
	     "?xml\"version='1.0'\" !\" c \" E:a{x=T\"1\"}(E:b T\"t\" E:c(T\"u\"))",
	     {}},
		{"", "", {}},
	};
	for (const Case& c : cases) {
		std::string text = c.input;
		// Kept in a named variable because the repairs are read from the parser after Parse. Their
		// locations point into text, which turns them into offsets by subtraction.
		XMLParser parser(string_slice(text.data(), (unsigned int) text.size()));
		std::unique_ptr<Document> document(parser.Parse());
		EXPECT_EQ(ChildrenDump(document.get()), c.tree) << c.input;
		std::vector<std::string> repairs;
		for (const XMLRepair& repair : parser.Repairs())
			repairs.push_back(std::to_string(repair.Location() - text.data()) + " " + repair.Description());
		EXPECT_EQ(repairs, c.repairs) << c.input;
	}
}

TEST(XMLParser, LineBreaksAndTabsInAttributeValuesReadAsBlanks)
{
	// A carriage return with its line feed becomes one blank, and each of the two alone or a tab
	// becomes one as well. This applies to attribute values only: the last case keeps the same
	// bytes in element text.
	struct Case {
		const char* input;
		const char* tree;
	} cases[] = {
		{"<a t=\"two\nlines\"/>", "E:a{t=T\"two lines\"}"},
		{"<a t=\"crlf\r\nand\rcr\ttab\"/>", "E:a{t=T\"crlf and cr tab\"}"},
		{"<a t='x&#10;y\nz'/>", "E:a{t=T\"x\\ny z\"}"},  // only a reference is a real line feed
		{"<a t='a\n&ent;\tb'/>", "E:a{t=T\"a \" &ent T\" b\"}"},
		{"<a t='&e;\nx'/>", "E:a{t=T\"\" &e T\" x\"}"},
		{"<p>text\nkeeps\tits\r\nbreaks</p>", "E:p(T\"text\\nkeeps\tits\r\\nbreaks\")"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Dump(c.input), c.tree) << c.input;
}

TEST(XMLParser, TextsBorrowTheInputUnlessReferencesWereReplaced)
{
	std::string text = "<p class=\"c\">plain <em>words</em> x &amp; y</p>";
	std::unique_ptr<Document> document = Parse(text);
	const char* begin = text.data();
	const char* end = begin + text.size();
	// A string is borrowed if both its ends lie within the input and it holds no storage of its
	// own.
	auto inside = [&](const String& s) { return s.begin() >= begin && s.end() <= end && !s.hasStorage(); };
	Element* p = document->DocumentElement();
	EXPECT_TRUE(inside(p->GetAttribute("class")));
	EXPECT_TRUE(inside(p->FirstChild()->NodeValue()));
	EXPECT_TRUE(inside(p->FirstChild()->NextSibling()->FirstChild()->NodeValue()));
	// "&amp;" takes five bytes in the input but one in the value, so " x & y" exists nowhere in
	// the source and needs its own storage.
	String replaced = p->LastChild()->NodeValue();
	EXPECT_EQ(replaced, " x & y");
	EXPECT_TRUE(replaced.hasStorage());
}

// Element names are neither copied per element nor kept in storage of their
// own: every element of a name, in every document, shares one entry.
TEST(XMLParser, NodeNamesAreSharedAcrossDocuments)
{
	// Both inputs are temporaries that are gone after their line, so the names cannot be pointing
	// into them. Comparing begin() tests that the bytes are the same ones in memory, not merely
	// equal.
	std::unique_ptr<Document> first = Parse("<p><p/></p>");
	std::unique_ptr<Document> second = Parse("<p/>");
	Element* outer = first->DocumentElement();
	String name = outer->TagName();
	EXPECT_EQ(name, "p");
	EXPECT_FALSE(name.hasStorage());
	EXPECT_EQ(static_cast<Element*>(outer->FirstChild())->TagName().begin(), name.begin());
	EXPECT_EQ(second->DocumentElement()->TagName().begin(), name.begin());
	// An element made by hand, without a parser or a document at hand, gets the same entry.
	std::unique_ptr<Element> made(Document::CreateElement(String("p")));
	EXPECT_EQ(made->TagName().begin(), name.begin());
}

// A value of one run of bytes costs no node until its children are asked
// for, and the attributes no map until one is asked for.
TEST(XMLParser, AttributeValuesOfOneRunTakeNoNode)
{
	// The document is deleted before the second reading and its six blocks still count, so the
	// number grows with blocks taken and does not fall when they are given back. Only the
	// difference means something, as earlier tests use the same thread.
	size_t before = NodePool::ThreadBlocks();
	delete XMLParser("<a x='1' y=\"2\" z='3&amp;'/>").Parse();
	// The document, the element, three attributes and z's text: no map.
	EXPECT_EQ(NodePool::ThreadBlocks() - before, 6u);
}

// Parsed attributes are linked in name order without a map; asking for the
// map, or changing them, makes one from the links.
TEST(XMLParser, ParsedAttributesBecomeAMapWhenAskedFor)
{
	std::string text = "<a z='1' b='2' m='3'/>";
	std::unique_ptr<Document> document = Parse(text);
	Element* a = document->DocumentElement();
	// Follows the sibling links rather than calling Attributes(), which would make the map that
	// this part of the test wants to do without.
	auto names = [](Element* element) {
		std::string list;
		for (Node* attr = element->FirstAttribute(); attr; attr = attr->NextSibling())
			list += std::string(static_cast<Attr*>(attr)->Name().c_str()) + " ";
		return list;
	};
	EXPECT_TRUE(a->HasAttributes());
	EXPECT_EQ(names(a), "b m z ");
	EXPECT_EQ(a->GetAttribute("m"), "3");
	EXPECT_EQ(a->GetAttributeNode("q"), nullptr);
	// Cloned before the map is asked for, so the copy has to be made from the links alone.
	std::unique_ptr<Element> copy(static_cast<Element*>(a->CloneNode(true)));
	EXPECT_EQ(names(copy.get()), "b m z ");
	EXPECT_EQ(copy->GetAttribute("z"), "1");

	NamedNodeMap* map = a->Attributes();
	ASSERT_EQ(map->Length(), 3u);
	EXPECT_EQ(map->Item(0)->NodeName(), "b");
	EXPECT_EQ(map->Item(2)->NodeName(), "z");
	a->SetAttribute("c", "4");
	delete a->RemoveAttributeNode(a->GetAttributeNode("m"));
	EXPECT_EQ(names(a), "b c z ");
	// The map obtained earlier follows changes made through the element: b, m and z gained c and
	// lost m, which is three again.
	EXPECT_EQ(map->Length(), 3u);
	XMLStringWriter writer(a);
	writer.Write();
	EXPECT_EQ(writer.GetString(), "<a b=\"2\" c=\"4\" z=\"1\"/>");
}

TEST(XMLParser, AttributeValueKeptInPlaceActsAsItsTextChild)
{
	std::string text = "<a x='one' y='1'/>";  // the values borrow it
	std::unique_ptr<Document> document = Parse(text);
	Element* a = document->DocumentElement();
	// This attribute has not been asked for its child yet, so cloning must carry the value kept in
	// place; the copy can then produce its own text child from it.
	std::unique_ptr<Attr> clone(static_cast<Attr*>(a->GetAttributeNode("y")->CloneNode(true)));
	EXPECT_EQ(clone->Value(), "1");
	ASSERT_NE(clone->FirstChild(), nullptr);
	EXPECT_EQ(clone->FirstChild()->NodeValue(), "1");

	Attr* x = a->GetAttributeNode("x");
	EXPECT_EQ(x->Value(), "one");
	EXPECT_TRUE(x->HasChildNodes());
	// Asking for the child turns the value into a real text node. Later calls must answer that
	// same node, since the caller may hold on to it.
	Node* child = x->FirstChild();
	ASSERT_NE(child, nullptr);
	EXPECT_EQ(child->NodeType(), NodeType::Text);
	EXPECT_EQ(child->ParentNode(), x);
	EXPECT_EQ(x->LastChild(), child);
	EXPECT_EQ(x->FirstChild(), child);
	// From here on the child holds the value. If the attribute went on reading the bytes kept in
	// place, this change would be missed by GetAttribute and by the writer.
	static_cast<Text*>(child)->SetData("two");
	EXPECT_EQ(a->GetAttribute("x"), "two");
	XMLStringWriter writer(a);
	writer.Write();
	EXPECT_EQ(writer.GetString(), "<a x=\"two\" y=\"1\"/>");
	// Removing the child has to leave the attribute empty; the original "one" must not come back.
	delete x->RemoveChild(child);
	EXPECT_FALSE(x->HasChildNodes());
	EXPECT_EQ(a->GetAttribute("x"), "");
}

TEST(XMLParser, DoctypeIsKeptOutOfTheTreeWithItsPosition)
{
	std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE html PUBLIC \"-//x//y\" 'a>b'>\n<html/>";
	std::unique_ptr<Document> document = Parse(text);
	EXPECT_EQ(ChildrenDump(document.get()), "?xml\"version=\\\"1.0\\\"\" T\"\\n\" T\"\\n\" E:html");
	ASSERT_EQ(document->Doctypes().size(), 1u);
	// The '>' inside the quoted 'a>b' does not end the doctype.
	EXPECT_EQ(document->Doctypes()[0].text, "<!DOCTYPE html PUBLIC \"-//x//y\" 'a>b'>");
	// The position counts the document's children that come before the doctype: the instruction
	// and the first line feed. The texts on either side of it stay two nodes.
	EXPECT_EQ(document->Doctypes()[0].position, 2u);
}

TEST(XMLParser, NestingDepthIsLimited)
{
	// The tags are never closed, which the parser repairs rather than refuses, so only the depth
	// can decide whether the text is accepted.
	auto nested = [](int depth) {
		std::string text;
		for (int i = 0; i < depth; ++i)
			text += "<d>";
		text += "x";
		return text;
	};
	std::string deepest = nested(XMLParser::maxNestingDepth);
	std::unique_ptr<Document> document = Parse(deepest);
	Node* node = document.get();
	int depth = 0;
	// Goes down the first children and stops at the text "x", so depth counts the elements alone.
	while (node->FirstChild() && node->FirstChild()->NodeType() == NodeType::Element) {
		node = node->FirstChild();
		++depth;
	}
	EXPECT_EQ(depth, XMLParser::maxNestingDepth);
	// Every walk over the deepest accepted tree survives: clone, write, destroy.
	std::unique_ptr<Node> clone(document->CloneNode(true));
	XMLStringWriter writer(clone.get());
	writer.Write();
	// Each level is written as "<d>" and "</d>", three and four bytes, and the x adds one.
	EXPECT_EQ(writer.GetString().length(), 7u * XMLParser::maxNestingDepth + 1);

	std::string tooDeep = nested(XMLParser::maxNestingDepth + 1);
	// Each tag is three bytes long, so this is the '<' of the first tag beyond the limit. The far
	// longer text below is refused at the same byte, so parsing does not go any deeper first.
	EXPECT_EQ(FailureOffset(tooDeep), 3L * XMLParser::maxNestingDepth);
	EXPECT_EQ(FailureOffset(nested(100000)), 3L * XMLParser::maxNestingDepth);
}

TEST(XMLParser, CharToUTF8)
{
	// The values sit at the edges where the number of bytes changes and around the surrogates,
	// whose neighbours 0xD7FF and 0xE000 are valid. For 0xE9 the bits 11101001 split into 00011
	// and 101001, which gives 0xC3 and 0xA9. Code point 0 gives an empty string.
	struct Case {
		int codePoint;
		const char* bytes;
	} cases[] = {
		{0x41, "A"},
		{0xE9, "\xC3\xA9"},
		{0x7FF, "\xDF\xBF"},
		{0x2014, "\xE2\x80\x94"},
		{0xFFFF, "\xEF\xBF\xBF"},
		{0x1F600, "\xF0\x9F\x98\x80"},
		{0, ""},
		{-1, "\xEF\xBF\xBD"},  // outside Unicode: the replacement character
		{0x110000, "\xEF\xBF\xBD"},
		{0xD800, "\xEF\xBF\xBD"},  // a surrogate is no character: UTF-8 has no bytes for it
		{0xDFFF, "\xEF\xBF\xBD"},
		{0xD7FF, "\xED\x9F\xBF"},
		{0xE000, "\xEE\x80\x80"},
	};
	for (const Case& c : cases) {
		String bytes = XMLParser::CharToUTF8(c.codePoint);
		EXPECT_EQ(bytes, c.bytes) << c.codePoint;
		// The encoded bytes stand in no input that could be borrowed, so the string must own them.
		// The empty result for 0 is left out of this check.
		if (c.codePoint != 0) {
			EXPECT_TRUE(bytes.hasStorage());
		}
	}
	// The first and the last number do not fit into 32 bits. They must still count as out of range
	// instead of wrapping round to some valid character.
	EXPECT_EQ(Dump("<p>&#99999999999;&#x110000;&#xFFFFFFFFFFFF;</p>"),
	          "E:p(T\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\")");
}
