#include "MessageTreeText.h"

#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "sources/LinesList.h"
#include "sources/MessageParser.h"
#include "sources/QuoterDict.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

string_slice Slice(const std::string& text)
{
	return string_slice(text.data(), (unsigned int) text.size());
}

std::vector<std::string> SplitIntoLines(const std::string& text)
{
	Document document;
	MessageParser parser(Slice(text), &document);
	std::vector<std::string> lines;
	while (!parser.AtEOF())
		lines.push_back(Str(parser.GetLine()));
	return lines;
}

// The body's XML alone, for cases that have no headers to speak of.
std::string BodyXML(const std::string& bodyText)
{
	std::string xml = ParsedXML("\n" + bodyText);
	const std::string before = "<message><head/>";
	const std::string after = "</message>";
	if (xml.compare(0, before.size(), before) != 0 || xml.size() < before.size() + after.size())
		return "unexpected: " + xml;
	return xml.substr(before.size(), xml.size() - before.size() - after.size());
}

}  // namespace

TEST(MessageParser, LinesKeepTheirTerminators)
{
	struct Case {
		const char* text;
		std::vector<std::string> lines;
	} cases[] = {
		{"", {}},
		{"one", {"one"}},
		{"a\nb\n", {"a\n", "b\n"}},
		{"a\r\nb", {"a\r\n", "b"}},
		{"a\n\rb", {"a\n\r", "b"}},
		{"a\rb\r", {"a\r", "b\r"}},
		{"a\n\nb", {"a\n", "\n", "b"}},
		{"\r\n\r\n", {"\r\n", "\r\n"}},
		{"\r\r\n", {"\r", "\r\n"}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(SplitIntoLines(c.text), c.lines) << c.text;
}

TEST(MessageParser, BlankLines)
{
	EXPECT_TRUE(MessageParser::IsBlank(""));
	EXPECT_TRUE(MessageParser::IsBlank(" \t\r\n"));
	EXPECT_FALSE(MessageParser::IsBlank("  x\n"));
	EXPECT_FALSE(MessageParser::IsBlank(string_slice("\0", 1u)));
}

TEST(MessageParser, QuotePrefixes)
{
	struct Case {
		const char* line;
		const char* prefix;
		const char* rest;
	} cases[] = {
		{"> text\n", ">", "text\n"},
		{">text\n", ">", "text\n"},
		{">  text\n", ">", "text\n"},
		{"> > text\n", "> >", "text\n"},
		{">> text\n", ">>", "text\n"},
		{"  | piped", "  |", "piped"},
		{": colon", ":", "colon"},
		{"   indented\n", "", "   indented\n"},
		{"plain\n", "", "plain\n"},
		{">\n", ">", "\n"},
		{"> ", ">", ""},
		{">>>>", ">>>>", ""},
	};
	for (const Case& c : cases) {
		string_slice prefix, rest;
		MessageParser::ParseQuote(c.line, &prefix, &rest);
		EXPECT_EQ(Str(prefix), c.prefix) << c.line;
		EXPECT_EQ(Str(rest), c.rest) << c.line;
	}
}

TEST(MessageParser, HeadersKeptDroppedAndContinued)
{
	struct Case {
		const char* message;
		const char* xml;
	} cases[] = {
		// The title goes first whatever the order of the lines.
		{"To: a@b.c\nSubject: Hi\nFrom: Bob\n\n",
	     "<message><head><title>Hi\n</title><to>a@b.c\n</to><from>Bob\n</from></head><body/></message>"},
		{"Date: today\nNewsgroups: comp.x\nMessage-ID: <1@x>\nReferences: <0@x>\n\n",
	     "<message><head><date>today\n</date><newsgroups>comp.x\n</newsgroups><message-id>&lt;1@x&gt;\n</message-id>"
	     "<references>&lt;0@x&gt;\n</references></head><body/></message>"},
		// Names are exact; unknown headers, their continuations and lines
		// without a colon are dropped.
		{"subject: lower\nX-Mailer: m\n  more\nno colon here\nTo: t\n\n",
	     "<message><head><to>t\n</to></head><body/></message>"},
		// An empty value gives an element without text; a continuation
		// then becomes its text, and further ones are joined by a line feed.
		{"Subject:\n  first\n\tsecond\n\n",
	     "<message><head><title>  first\n\n\tsecond\n</title></head><body/></message>"},
		{"Subject: Hi\n there\n\n", "<message><head><title>Hi\n\n there\n</title></head><body/></message>"},
		{"Subject: \t \n\n", "<message><head><title/></head><body/></message>"},
		{"To: one\nTo: two\n\n", "<message><head><to>one\n</to><to>two\n</to></head><body/></message>"},
		{"Subject: a\r\n b\r\n\r\nBody",
	     "<message><head><title>a\r\n\n b\r\n</title></head><body><p>Body</p></body></message>"},
		// A continuation at the very start has no header to continue.
		{" stray\nTo: t\n\n", "<message><head><to>t\n</to></head><body/></message>"},
		// Without a blank line the whole message is headers.
		{"Subject: s\nThis is not a header\n", "<message><head><title>s\n</title></head><body/></message>"},
		// A line of white space ends the headers too.
		{"To: t\n \t\nbody", "<message><head><to>t\n</to></head><body><p>body</p></body></message>"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(ParsedXML(c.message), c.xml) << c.message;
}

TEST(MessageParser, ParagraphsQuotesAndSignatures)
{
	struct Case {
		const char* body;
		const char* xml;
	} cases[] = {
		{"one\ntwo\n\n\nthree\n", "<body><p>one\ntwo\n</p><p>three\n</p></body>"},
		// An introduction, a blank line, then the quotation.
		{"Hello.\n\nBob Smith wrote:\n\n> quoted\n> more\n\nMine.\n",
	     "<body><p>Hello.\n</p><blockquote><attribution>Bob Smith wrote:\n</attribution><p>quoted\nmore\n</p>"
	     "</blockquote><p>Mine.\n</p></body>"},
		{"> no introduction\n",
	     "<body><blockquote><attribution>Somebody wrote:</attribution><p>no introduction\n</p></blockquote></body>"},
		// '>' and '>>' are different levels, each its own blockquote; going
		// back to '>' brings back a copy of its attribution.
		{"A wrote:\n> outer\n>\n> B wrote:\n>> inner\n> outer again\n",
	     "<body><blockquote><attribution>A wrote:\n</attribution><p>outer\n</p></blockquote>"
	     "<blockquote><attribution>B wrote:\n</attribution><p>inner\n</p></blockquote>"
	     "<blockquote><attribution>A wrote:\n</attribution><p>outer again\n</p></blockquote></body>"},
		// The attribution is the whole last block of non-blank lines; the
		// quotation it leaves without a paragraph is dropped.
		{"A wrote:\n> outer\n> B wrote:\n>> inner\n",
	     "<body><blockquote><attribution>outer\nB wrote:\n</attribution><p>inner\n</p></blockquote></body>"},
		// Blank quoted lines stay in the quotation as paragraph breaks.
		{"> a\n>\n> b\n",
	     "<body><blockquote><attribution>Somebody wrote:</attribution><p>a\n</p><p>b\n</p></blockquote></body>"},
		// A quotation of blank lines alone makes no blockquote.
		{"text\n>\n> \n>>\nafter\n", "<body><p>text\n</p><p>after\n</p></body>"},
		{"hi\n\n>\n>  \n\n", "<body><p>hi\n</p></body>"},
		// The date part of "On ..., X wrote:" is cut at the first comma.
		{"On 5 Jan 2000, Bob wrote:\n> x\n",
	     "<body><blockquote><attribution> Bob wrote:\n</attribution><p>x\n</p></blockquote></body>"},
		{"In article <1@x>, bob@example.com writes\n> x\n",
	     "<body><blockquote><attribution> <a href=\"mailto:bob@example.com\">bob@example.com</a> writes\n</attribution>"
	     "<p>x\n</p></blockquote></body>"},
		// An at sign anywhere in the block makes it an attribution.
		{"From Bob <b@x.org>\nyesterday\n> x\n",
	     "<body><blockquote><attribution>From Bob <a "
	     "href=\"mailto:b@x.org\">&lt;b@x.org&gt;</a>\nyesterday\n</attribution>"
	     "<p>x\n</p></blockquote></body>"},
		// Anything else before a quotation stays a paragraph.
		{"Look at this\n> x\n", "<body><p>Look at this\n</p><blockquote><attribution>Somebody "
	                            "wrote:</attribution><p>x\n</p></blockquote></body>"},
		{"Thanks\n\n-- \nBob\nbob.example\n",
	     "<body><p>Thanks\n</p><signature><p>Bob\nbob.example\n</p></signature></body>"},
		// "--" without the blank, or with more after it, is not a separator.
		{"--\nx\n-- x\n", "<body><p>--\nx\n-- x\n</p></body>"},
		{"> q\n> -- \n> sig\n",
	     "<body><blockquote><attribution>Somebody "
	     "wrote:</attribution><p>q\n</p><signature><p>sig\n</p></signature></blockquote></body>"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(BodyXML(c.body), c.xml) << c.body;
}

TEST(MessageParser, LinksAndEmphasis)
{
	struct Case {
		const char* line;
		const char* xml;
	} cases[] = {
		{"see <http://x.org/a>.", "<body><p>see <a href=\"http://x.org/a\">&lt;http://x.org/a&gt;</a>.</p></body>"},
		{"at https://x.org/b, too", "<body><p>at <a href=\"https://x.org/b\">https://x.org/b</a>, too</p></body>"},
		{"mail bob@x.org!", "<body><p>mail <a href=\"mailto:bob@x.org\">bob@x.org</a>!</p></body>"},
		{"mailto:bob@x.org", "<body><p><a href=\"mailto:bob@x.org\">mailto:bob@x.org</a></p></body>"},
		{"ftp:files URL:thing",
	     "<body><p><a href=\"ftp:files\">ftp:files</a> <a href=\"URL:thing\">URL:thing</a></p></body>"},
		// No dot after the at sign (before a second one): not an address.
		{"a@b a@b@c.d", "<body><p>a@b a@b@c.d</p></body>"},
		{"a *very* _very_ day", "<body><p>a <i>very</i> <i>very</i> day</p></body>"},
		{"* _ **", "<body><p><i/> <i/> <i/></p></body>"},
		{"*quoted*\",", "<body><p><i>quoted</i>&quot;,</p></body>"},
		{"\"*quoted*\"", "<body><p>&quot;*quoted*&quot;</p></body>"},
		{"*half and_", "<body><p>*half and_</p></body>"},
		{"... <> done", "<body><p>... &lt;&gt; done</p></body>"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(BodyXML(c.line), c.xml) << c.line;
}

TEST(MessageParser, AttributionsAreTakenOffTheLines)
{
	Document document;
	std::string text = "keep\n\nJo writes:\n\n";
	MessageParser parser(Slice(text), &document);
	LinesList lines;
	while (!parser.AtEOF())
		lines.Add(parser.GetLine());
	std::unique_ptr<Element> attribution(parser.StripAttribution(&lines));
	ASSERT_TRUE(attribution);
	EXPECT_EQ(Str(DOMUtils::NodeContents(attribution.get())), "Jo writes:\n");
	ASSERT_EQ(lines.Count(), 2u);
	EXPECT_EQ(Str(lines[0]), "keep\n");

	LinesList plain;
	plain.Add("just text\n");
	EXPECT_EQ(parser.StripAttribution(&plain), nullptr);
	EXPECT_EQ(plain.Count(), 1u);
	LinesList blank;
	blank.Add("\n");
	EXPECT_EQ(parser.StripAttribution(&blank), nullptr);
}

TEST(MessageParser, TextBorrowsTheMessageBytes)
{
	std::string message = "Subject: s\n\nfirst line\nsecond *line*\n\n> quoted\n> lines\n";
	std::unique_ptr<Document> document = ParseMessage(message);
	Element* body = document->DocumentElement()->GetElementByTagName("body");
	Node* paragraph = body->FirstChild();
	String text = static_cast<Text*>(paragraph->FirstChild())->Data();
	EXPECT_EQ(Str(text), "first line\nsecond ");
	EXPECT_FALSE(text.hasStorage());
	EXPECT_GE(text.begin(), message.data());
	EXPECT_LE(text.end(), message.data() + message.size());
	// The lines of a quotation lose their prefixes, so they are joined.
	Node* quoted = body->LastChild()->LastChild()->FirstChild();
	EXPECT_EQ(Str(static_cast<Text*>(quoted)->Data()), "quoted\nlines\n");
}

// Hostile input: every byte value, very long lines, nothing but quote
// characters. Each case must finish quickly and keep every byte of text.
TEST(MessageParser, AnyBytesAreText)
{
	std::string bytes = "\n";
	for (int c = 1; c < 256; ++c) {
		if (c != '\n' && c != '\r' && c != ' ' && c != '\t' && c != '>' && c != ':' && c != '|')
			bytes += (char) c;
	}
	bytes += std::string("\0\xff\xfe", 3);
	std::unique_ptr<Document> document = ParseMessage(bytes);
	Element* body = document->DocumentElement()->GetElementByTagName("body");
	EXPECT_EQ(Str(DOMUtils::NodeContents(body)), bytes.substr(1));
}

TEST(MessageParser, HugeSingleLines)
{
	std::string words;
	for (int i = 0; words.size() < 10 * 1024 * 1024; ++i)
		words += i % 40 ? "plain words " : "*em* a@b.c <http://x.y/> ";
	std::string message = "\n" + words;
	std::unique_ptr<Document> document = ParseMessage(message);
	Element* body = document->DocumentElement()->GetElementByTagName("body");
	ASSERT_EQ(body->FirstChild(), body->LastChild());
	EXPECT_EQ(TextWordCount(body), CountWords(Slice(words)));

	std::string oneWord = "\n" + std::string(10 * 1024 * 1024, 'x');
	document = ParseMessage(oneWord);
	body = document->DocumentElement()->GetElementByTagName("body");
	EXPECT_EQ(TextLength(body), oneWord.size() - 1);

	// A 10 MB header line, and a header continued by many lines.
	std::string header = "Subject: " + std::string(10 * 1024 * 1024, 's') + "\n\nbody";
	document = ParseMessage(header);
	Node* title = document->DocumentElement()->FirstChild()->FirstChild();
	EXPECT_EQ(DOMUtils::NodeContents(title).length(), header.size() - 14);
	std::string continued = "Subject: s\n";
	for (int i = 0; i < 200000; ++i)
		continued += " more\n";
	document = ParseMessage(continued);
	title = document->DocumentElement()->FirstChild()->FirstChild();
	EXPECT_EQ(CountWords(DOMUtils::NodeContents(title)), 200001u);
}

TEST(MessageParser, NothingButQuoteCharacters)
{
	std::string oneLine = "\n" + std::string(10 * 1024 * 1024, '>');
	std::unique_ptr<Document> document = ParseMessage(oneLine);
	Element* body = document->DocumentElement()->GetElementByTagName("body");
	EXPECT_FALSE(body->HasChildNodes());

	std::string mixed;
	const char* patterns[] = {">", ">>", "> >", "|", ":", ": > |"};
	for (int i = 0; mixed.size() < 1024 * 1024; ++i)
		mixed += std::string(patterns[i % 6]) + "\n";
	document = ParseMessage("\n" + mixed);
	EXPECT_FALSE(document->DocumentElement()->GetElementByTagName("body")->HasChildNodes());

	// Many levels, each with a line of text: one blockquote per change.
	std::string levels = "\n";
	for (int i = 0; i < 20000; ++i)
		levels += std::string(1 + i % 200, '>') + "t\n";
	document = ParseMessage(levels);
	body = document->DocumentElement()->GetElementByTagName("body");
	unsigned int quotes = 0;
	for (Node* child = body->FirstChild(); child; child = child->NextSibling())
		++quotes;
	EXPECT_EQ(quotes, 20000u);

	// A long quotation: its lines are joined into one paragraph.
	std::string quoted = "\n";
	while (quoted.size() < 2 * 1024 * 1024)
		quoted += "> a\n";
	document = ParseMessage(quoted);
	body = document->DocumentElement()->GetElementByTagName("body");
	EXPECT_EQ(TextWordCount(body), (quoted.size() - 1) / 4 + 2);
}

// Each quotation resumed at a level gets its own copy of the remembered
// attribution; a huge attribution resumed many times must not cost time
// and memory quadratic in the message.
TEST(MessageParser, RememberedAttributionsAreCopiedWithinReason)
{
	std::string ordinary = "\nA wrote:\n> first\n";
	for (int i = 0; i < 2000; ++i)
		ordinary += "reply\n> again\n";
	std::unique_ptr<Document> document = ParseMessage(ordinary);
	Element* body = document->DocumentElement()->GetElementByTagName("body");
	unsigned int quotes = 0;
	for (Node* child = body->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeName() == "blockquote") {
			++quotes;
			EXPECT_EQ(Str(DOMUtils::NodeContents(child->FirstChild())), "A wrote:\n");
		}
	}
	EXPECT_EQ(quotes, 2001u);

	std::string hostile = "\n";
	unsigned long addresses = 0;
	for (; hostile.size() < 300 * 1024; ++addresses)
		hostile += "a@b.c ";
	hostile += "\n> first\n";
	for (int i = 0; i < 100000; ++i)
		hostile += "x\n> y\n";
	document = ParseMessage(hostile);
	body = document->DocumentElement()->GetElementByTagName("body");
	EXPECT_EQ(TextWordCount(body->FirstChild()->FirstChild()), addresses);
	EXPECT_EQ(Str(DOMUtils::NodeContents(body->LastChild()->FirstChild())), "Somebody wrote:");
}

TEST(QuoterDict, RemembersOneAttributionPerPrefix)
{
	QuoterDict quoters;
	std::string bytes = ">>> > >";
	string_slice deep(bytes.data(), 3u), spaced(bytes.data() + 4, 3u);
	EXPECT_EQ(quoters.GetAttributionFor(deep), nullptr);
	quoters.SetAttributionFor(deep, Document::CreateTextNode("first"));
	quoters.SetAttributionFor(spaced, Document::CreateTextNode("other"));
	// Replacing deletes the old node (the sanitizer builds catch a leak);
	// an equal prefix elsewhere in the bytes finds the same item.
	quoters.SetAttributionFor(string_slice(">>>"), Document::CreateTextNode("second"));
	ASSERT_NE(quoters.GetAttributionFor(deep), nullptr);
	EXPECT_EQ(Str(quoters.GetAttributionFor(deep)->NodeValue()), "second");
	EXPECT_EQ(Str(quoters.GetAttributionFor(spaced)->NodeValue()), "other");
	EXPECT_EQ(quoters.GetAttributionFor(string_slice(">>")), nullptr);
}
