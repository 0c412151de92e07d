/*
 * Checks the exact text the XML writers give for trees that were parsed or built by hand. Written
 * and Rewritten use the string writer and stay in memory, while SavedInItsEncoding takes bytes
 * through XMLInput, the parser and an optional edit into a temporary file, written in the encoding
 * found at the start. The tests that expect a refusal compare the whole message. The last two
 * tests turn to DOMUtils, to how it gathers text and walks a tree.
 */
#include "dom/Attr.h"
#include "dom/CDATASection.h"
#include "dom/Comment.h"
#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/DocumentFragment.h"
#include "dom/Element.h"
#include "dom/EntityReference.h"
#include "dom/ProcessingInstruction.h"
#include "dom/Text.h"
#include "dom/XMLFileWriter.h"
#include "dom/XMLParser.h"
#include "dom/XMLStringWriter.h"
#include "dom/XMLInput.h"
#include "foundation/InternalException.h"
#include "foundation/OSException.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

std::string Written(Node* node)
{
	XMLStringWriter writer(node);
	writer.Write();
	return Str(writer.GetString());
}

std::string Rewritten(const std::string& text)
{
	// Pointer and length are passed together, so the parser gets all of text even if it holds a
	// zero byte.
	std::unique_ptr<Document> document(XMLParser(string_slice(text.data(), (unsigned int) text.size())).Parse());
	return Written(document.get());
}

}  // namespace

TEST(XMLWriter, WhatAReadAndWriteKeepsAndChanges)
{
	// Attributes come out sorted by name and in double quotes, so z, b, m is written as b, m, z. A
	// numeric reference turns into its character, &#233; into the bytes C3 A9, but &nbsp; and
	// &ent; stay references. A raw line feed in an attribute value is read as a blank, which is
	// why the writer has to use &#10; for a real one.
	struct Case {
		const char* input;
		const char* output;
	} cases[] = {
		{"<e z='1' b=\"2\" m=3/>", "<e b=\"2\" m=\"3\" z=\"1\"/>"},
		{"<e></e>", "<e/>"},
		{"<e />", "<e/>"},
		{"<p>&#233; &amp; &lt;&quot;&apos;&gt;</p>", "<p>\xC3\xA9 &amp; &lt;&quot;&apos;&gt;</p>"},
		{"<p>&nbsp;x</p>", "<p>&nbsp;x</p>"},
		{"<a t=\"&quot;q&quot; &ent;\"/>", "<a t=\"&quot;q&quot; &ent;\"/>"},
		{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <i/>\n</r>\n",
	     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <i/>\n</r>"},
		{"<!-- only -->", "<!-- only -->"},
		{"<r><![CDATA[<&>]]></r>", "<r><![CDATA[<&>]]></r>"},
		{"<?pi?>", "<?pi ?>"},
		{"<!DOCTYPE r><r/>", "<r/>"},
		{"<a><b>unclosed</a>", "<a><b>unclosed</b></a>"},
		{"<a><></a>", "<a><></></a>"},  // not "</>", which would read back as an end tag
		{"<a>< k='v'/></a>", "<a>< k=\"v\"/></a>"},
		// Line breaks and tabs in attribute values survive only as references.
		{"<a title=\"two&#10;lines\"/>", "<a title=\"two&#10;lines\"/>"},
		{"<a t='&#13;&#10;&#9;x'/>", "<a t=\"&#13;&#10;&#9;x\"/>"},
		{"<a t='raw\nbreak'>in\ttext\r\n</a>", "<a t=\"raw break\">in\ttext\r\n</a>"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Rewritten(c.input), c.output) << c.input;
}

TEST(XMLWriter, BuiltTrees)
{
	Element element("e");
	// Set in the order z, a but written as a, z: the order of the calls leaves no trace.
	element.SetAttribute("z", "last");
	element.SetAttribute("a", "say \"hi\" & <go>");
	EXPECT_EQ(Written(&element), "<e a=\"say &quot;hi&quot; &amp; &lt;go&gt;\" z=\"last\"/>");

	// An attribute holding a line feed, a carriage return and a tab reads
	// back with them; its element's text keeps them as they are.
	Element multiLine("p");
	multiLine.SetAttribute("title", "two\nlines\r\n\tend");
	multiLine.AppendChild(new Text("a\nb\tc"));
	EXPECT_EQ(Written(&multiLine), "<p title=\"two&#10;lines&#13;&#10;&#9;end\">a\nb\tc</p>");
	// Reading and writing once more must change nothing. A raw line feed in the title would come
	// back as a blank, and the two strings would differ.
	std::string again = Rewritten(Written(&multiLine));
	EXPECT_EQ(again, Written(&multiLine));

	// An empty text is still a child, so the element gets a start and an end tag instead of the
	// short form <p/>.
	Element withEmptyText("p");
	withEmptyText.AppendChild(new Text(""));
	EXPECT_EQ(Written(&withEmptyText), "<p></p>");

	ProcessingInstruction instruction("target", "");
	EXPECT_EQ(Written(&instruction), "<?target ?>");

	// A fragment or an attribute handed to the writer as the node to write gives an empty string,
	// whatever its children hold.
	DocumentFragment fragment;
	fragment.AppendChild(new Element("lost"));
	EXPECT_EQ(Written(&fragment), "");
	Attr attr("a");
	attr.AppendChild(new Text("v"));
	EXPECT_EQ(Written(&attr), "");
}

TEST(XMLWriter, CDATAHoldingItsOwnEndIsSplit)
{
	// The characters ]]> would end the section early, so the writer closes it after each ]] and
	// opens another that begins with >. The data here becomes three sections holding a]], >b]] and
	// >, which joined give the data again.
	CDATASection section("a]]>b]]>");
	std::string written = Written(&section);
	EXPECT_EQ(written, "<![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>]]>");
	std::unique_ptr<Document> reread(XMLParser(string_slice(written.c_str())).Parse());
	std::string data;
	// The pieces are read back as siblings at the top of the document. Any other kind of node
	// between them stops the test, since joining the data would then prove nothing.
	for (Node* node = reread->FirstChild(); node; node = node->NextSibling()) {
		ASSERT_EQ(node->NodeType(), NodeType::CDATASection);
		data += Str(node->NodeValue());
	}
	EXPECT_EQ(data, "a]]>b]]>");
}

TEST(XMLWriter, NonAttributeInTheAttributeMapIsAnInternalError)
{
	Element element("e");
	// SetNamedItem takes the comment without complaint, so the mistake shows only when the element
	// is written. The 8 in the message is the DOM's node type for a comment.
	element.Attributes()->SetNamedItem(new Comment("sneaky"));
	try {
		Written(&element);
		FAIL() << "no exception";
	}
	catch (const InternalException& e) {
		EXPECT_EQ(e.Description(),
		          "XMLWriter::WriteElement: Element's attributes contains non-attribute (node-type=8).");
	}
	// The writer can be made without a node. It is the call of WriteElement with null that must
	// throw.
	XMLStringWriter writer(nullptr);
	EXPECT_THROW(writer.WriteElement(nullptr), InternalException);
}

TEST(XMLWriter, StringWriterAppendsPieces)
{
	Element em("em");
	em.AppendChild(new Text("x"));
	XMLStringWriter writer(&em);
	writer.AppendString("before ");
	writer.AppendNode(&em);
	writer.AppendString(" after");
	EXPECT_EQ(writer.GetString(), "before <em>x</em> after");
	// Write starts afresh with the node given to the constructor, so the pieces appended before
	// are gone from the string.
	writer.Write();
	EXPECT_EQ(writer.GetString(), "<em>x</em>");
}

TEST(XMLFileWriter, RewindsAndKeepsTheDoctypeInPlace)
{
	TempFolder folder;
	std::string text = "<?xml version=\"1.0\"?>\n"
					   "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x.dtd\">\n"
					   "<html><p>a &amp; b</p></html>";
	std::unique_ptr<Document> document(XMLParser(string_slice(text.c_str())).Parse());
	std::string path = folder.File("out.xml");
	FILE* file = fopen(path.c_str(), "w+");
	ASSERT_TRUE(file);
	// Whatever went into the stream before is overwritten from the start.
	fputs("earlier, shorter bytes", file);
	// The 22 bytes put in before leave the stream's position behind them, so the writer has to go
	// back to the start by itself. The document is longer than they are and covers them all.
	XMLFileWriter(document.get(), file).Write();
	// Closing flushes what the stream still buffers, so it must come before the file is read.
	fclose(file);
	EXPECT_EQ(folder.Read("out.xml"), text);

	// The string writer leaves the declaration out: it writes trees.
	EXPECT_EQ(Written(document.get()), "<?xml version=\"1.0\"?>\n\n<html><p>a &amp; b</p></html>");
}

TEST(XMLFileWriter, LargeDocumentsArriveWhole)
{
	TempFolder folder;
	std::string text = "<r>";
	// Makes close to 950,000 bytes: 20,000 short elements, each with an attribute and a reference,
	// and then a single text of 200,000 letters. Both many small pieces and one very long one must
	// arrive complete and in order.
	for (int i = 0; i < 20000; ++i)
		text += "<p n=\"" + std::to_string(i) + "\">paragraph &amp; text</p>\n";
	text += std::string(200000, 'x') + "</r>";
	std::unique_ptr<Document> document(XMLParser(string_slice(text.c_str())).Parse());
	FILE* file = fopen(folder.File("big.xml").c_str(), "w+");
	XMLFileWriter(document.get(), file).Write();
	fclose(file);
	EXPECT_EQ(folder.Read("big.xml"), text);
}

namespace {

// The file's bytes read as XMLInput reads them, changed by edit, and
// written back by XMLFileWriter in the encoding they came in.
std::string SavedInItsEncoding(const std::string& bytes, void (*edit)(Document*) = nullptr)
{
	TempFolder folder;
	// Must stay alive while the document is parsed, as Text() can point straight into bytes or at
	// text the input decoded. Its encoding is asked for again at the end, for the writer.
	XMLInput input(string_slice(bytes.data(), (unsigned int) bytes.size()));
	std::unique_ptr<Document> document(XMLParser(input.Text()).Parse());
	if (edit)
		edit(document.get());
	std::string path = folder.File("out.xml");
	FILE* file = fopen(path.c_str(), "w+");
	XMLFileWriter(document.get(), file, input.Encoding()).Write();
	fclose(file);
	return folder.Read("out.xml");
}

// The text is given in UTF-8 whatever the encoding of the file, because the tree holds UTF-8 and
// only the writer converts it. It becomes the last child of the root element.
void AppendText(Document* document, const char* text)
{
	document->DocumentElement()->AppendChild(new Text(text));
}

}  // namespace

TEST(XMLFileWriter, WritesTheFileBackInItsEncoding)
{
	// Latin-1 holds é as the single byte E9 but has no euro sign, so the file has to spell that
	// one as &#8364;.
	const std::string latin1 =
		"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<d t=\"\xE9t\xE9\">caf\xE9 &#8364; &amp;</d>\n";
	// Windows-1252 has bytes of its own for the curly quotes, 93 and 94, and for the euro sign,
	// 80, so nothing here needs a reference.
	const std::string cp1252 = "<?xml version='1.0' encoding='windows-1252'?><d>\x93q\x94 \x80</d>";
	// The length is given because every second byte is zero and would end a C string. It counts 2
	// bytes for the byte order mark and 2 for each of the 8 characters.
	const std::string utf16 = std::string("\xFF\xFE<\0d\0>\0\xE9\0<\0/\0d\0>\0", 18);
	struct Case {
		std::string bytes;
		// A plain function pointer, so the lambdas in the table can't capture anything. Null
		// leaves the document as it was read.
		void (*edit)(Document*);
		std::string saved;
	} cases[] = {
		// Unchanged, each comes back as it was, but for what a reference held.
		{latin1, nullptr,
	     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<d t=\"\xE9t\xE9\">caf\xE9 &#8364; &amp;</d>"},
		{cp1252, nullptr, cp1252},
		{utf16, nullptr, utf16},
		{"<d>caf\xC3\xA9 \xE2\x82\xAC</d>", nullptr, "<d>caf\xC3\xA9 \xE2\x82\xAC</d>"},
		// Typed characters go in the file's encoding, or as references.
		{latin1, [](Document* d) { AppendText(d, " \xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80"); },
	     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<d t=\"\xE9t\xE9\">caf\xE9 &#8364; &amp; \xFC &#8364; "
	     "&#128512;</d>"},
		{cp1252, [](Document* d) { AppendText(d, "\xE2\x80\xA6\xC4\x80"); },
	     "<?xml version='1.0' encoding='windows-1252'?><d>\x93q\x94 \x80\x85&#256;</d>"},
		{"<?xml version='1.0' encoding='US-ASCII'?><d/>",
	     [](Document* d) { d->DocumentElement()->SetAttribute("a", "\xC3\xA9"); },
	     "<?xml version='1.0' encoding='US-ASCII'?><d a=\"&#233;\"/>"},
		{utf16, [](Document* d) { AppendText(d, "\xE2\x82\xAC"); },
	     std::string("\xFF\xFE<\0d\0>\0\xE9\0\xAC\x20<\0/\0d\0>\0", 20)},
		// A CDATA section cannot hold a reference: it is split around one.
		{"<?xml version='1.0' encoding='ISO-8859-1'?><d><![CDATA[a\xE9]]></d>",
	     [](Document* d) { d->DocumentElement()->AppendChild(new CDATASection("x \xE2\x82\xAC y")); },
	     "<?xml version='1.0' encoding='ISO-8859-1'?><d><![CDATA[a\xE9]]><![CDATA[x ]]>&#8364;<![CDATA[ y]]></d>"},
	};
	// The same euro sign shows the choice the writer makes for each character: &#8364; in Latin-1,
	// the byte 80 in Windows-1252, AC 20 in UTF-16LE and E2 82 AC in UTF-8. The line feed after
	// the Latin-1 root element is not written back.
	for (const Case& c : cases)
		EXPECT_EQ(SavedInItsEncoding(c.bytes, c.edit), c.saved) << c.bytes;
}

// Names, comments, processing instructions and the document type declaration have no place for a
// character reference to stand for a character. What the encoding lacks would be lost there, so
// the save fails with a message that names the part at fault.
TEST(XMLFileWriter, MarkupTheEncodingCannotHoldIsRefused)
{
	const std::string latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?><d/>";
	const std::string refusal = "Couldn't save the document in its encoding, ISO-8859-1: ";
	struct Case {
		std::string bytes;
		void (*edit)(Document*);
		std::string message;
	} cases[] = {
		{latin1, [](Document* d) { d->DocumentElement()->AppendChild(new Element("\xE2\x82\xAC")); },
	     refusal + "an element's name holds a character that ISO-8859-1 can't hold."},
		{latin1, [](Document* d) { d->DocumentElement()->SetAttribute("\xE2\x82\xAC", "v"); },
	     refusal + "an attribute's name holds a character that ISO-8859-1 can't hold."},
		{latin1, [](Document* d) { d->DocumentElement()->AppendChild(new Comment("\xE2\x82\xAC")); },
	     refusal + "a comment holds a character that ISO-8859-1 can't hold."},
		{latin1,
	     [](Document* d) { d->DocumentElement()->AppendChild(new ProcessingInstruction("pi", "\xE2\x82\xAC")); },
	     refusal + "a processing instruction holds a character that ISO-8859-1 can't hold."},
		// Declared ASCII but holding UTF-8, the document type declaration
		// cannot be written without losing its letters.
		{"<?xml version='1.0' encoding='US-ASCII'?><!DOCTYPE d [<!ENTITY e '\xC3\xA9'>]><d/>", nullptr,
	     "Couldn't save the document in its encoding, US-ASCII: the document type declaration holds a character "
	     "that US-ASCII can't hold."},
	};
	for (const Case& c : cases) {
		try {
			SavedInItsEncoding(c.bytes, c.edit);
			// Reached only if nothing was thrown. Unlike FAIL, ADD_FAILURE lets the loop go on to
			// the other cases.
			ADD_FAILURE() << "written: " << c.message;
		}
		catch (const OSException& e) {
			EXPECT_EQ(std::string(e.GetDescription().begin(), e.GetDescription().length()), c.message);
		}
	}
}

TEST(DOMUtils, NodeContentsIsTheTextOfTextDescendants)
{
	std::unique_ptr<Document> document(
		XMLParser("<p title='no'>Some <em>very</em> nice<!-- not this --><![CDATA[ nor this]]>&ent; text<?pi nor?></p>")
			.Parse());
	Element* p = document->DocumentElement();
	// Joined from "Some ", "very", " nice" and " text". The CDATA section, the comment, the
	// reference and the processing instruction add nothing, and neither does the attribute.
	EXPECT_EQ(DOMUtils::NodeContents(p), "Some very nice text");
	EXPECT_EQ(DOMUtils::NodeContents(document.get()), "Some very nice text");
	EXPECT_EQ(DOMUtils::NodeContents(p->FirstChild()), "Some ");
	Comment comment("c");
	EXPECT_EQ(DOMUtils::NodeContents(&comment), "");
	Element single("title");
	single.AppendChild(new Text("Alone"));
	String alone = DOMUtils::NodeContents(&single);
	EXPECT_EQ(alone, "Alone");
	// Compares addresses, not letters: with a single text child the result shares that text's
	// characters instead of copying them.
	EXPECT_EQ(alone.begin(), static_cast<Text*>(single.FirstChild())->Data().begin());
}

TEST(DOMUtils, NextInTreeWalksInDocumentOrderInsideTheRoot)
{
	std::unique_ptr<Document> document(XMLParser("<r><a><b/>t</a><c><d/></c></r><after/>").Parse());
	Node* root = document->DocumentElement();
	std::string order;
	// The walk goes down first, then to the next sibling, then up to find one. After d it climbs
	// back to r and ends there, so the sibling <after/> isn't visited.
	for (Node* node = root; node; node = DOMUtils::NextInTree(node, root))
		order += Str(node->NodeName()) + " ";
	EXPECT_EQ(order, "r a b #text c d ");
	// This is b, which has the text t as its next sibling. With b itself as the root the walk must
	// not step over to it.
	Node* leaf = root->FirstChild()->FirstChild();
	EXPECT_EQ(DOMUtils::NextInTree(leaf, leaf), nullptr);  // a root without children ends the walk
}
