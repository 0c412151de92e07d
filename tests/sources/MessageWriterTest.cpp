#include "MessageTreeText.h"

#include "foundation/OSException.h"
#include "sources/MessageFileWriter.h"
#include "sources/TextFileWriter.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Repeated(const std::string& word, int count)
{
	std::string text;
	for (int i = 0; i < count; ++i)
		text += (i ? " " : "") + word;
	return text;
}

std::string Message(const std::string& body, const std::string& head = "")
{
	return "<message><head>" + head + "</head><body>" + body + "</body></message>";
}

// What follows the empty line that ends the headers.
std::string WrittenBody(const std::string& body)
{
	std::string text = WrittenFromXML(Message(body));
	return text.compare(0, 1, "\n") == 0 ? text.substr(1) : "no empty line first: " + text;
}

}  // namespace

TEST(MessageFileWriter, WrapsAtTheLineLength)
{
	std::string words = Repeated("abcde", 30);
	// 12 words and 11 blanks make 71 bytes; a 13th would pass 72.
	std::string twelve = Repeated("abcde", 12);
	EXPECT_EQ(WrittenBody("<p>" + words + "</p>"), twelve + "\n" + twelve + "\n" + Repeated("abcde", 6) + "\n");

	// Inside a quotation the prefix counts.
	std::string eleven = "> " + Repeated("abcde", 11);
	EXPECT_EQ(WrittenBody("<blockquote><p>" + words + "</p></blockquote>"),
	          eleven + "\n" + eleven + "\n> " + Repeated("abcde", 8) + "\n");

	// A word longer than a line goes on a line of its own, unbroken.
	std::string longWord(100, 'w');
	EXPECT_EQ(WrittenBody("<p>a " + longWord + " b</p>"), "a\n" + longWord + "\nb\n");
	EXPECT_EQ(WrittenBody("<blockquote><p>" + longWord + " b</p></blockquote>"), "> " + longWord + "\n> b\n");
}

TEST(MessageFileWriter, WhiteSpaceAndInlineElements)
{
	struct Case {
		const char* body;
		const char* text;
	} cases[] = {
		{"<p>one\n  two\t\tthree\r\n\n four  </p>", "one two three four\n"},
		{"<p>see <i>this</i>.</p>", "see _this_.\n"},
		{"<p><cite>Title</cite>, <i> spaced </i></p>", "_Title_, _ spaced _\n"},
		{"<p>go to <a href=\"http://x\">&lt;http://x&gt;</a> now</p>", "go to <http://x> now\n"},
		{"<p>a&amp;b &nbsp;c</p>", "a&b &nbsp;c\n"},
		{"<p><![CDATA[raw <text>]]></p>", "raw <text>\n"},
		{"<p>x<!-- gone --><?pi gone?>y</p>", "xy\n"},
		// A signature's paragraphs run together, but their words stay apart.
		{"<p>one</p><signature><p>Bob</p><p>bob.example</p></signature>", "one\n\nBob bob.example\n"},
		{"<p></p><p>after empty</p>", "\n\nafter empty\n"},
		{"text between <p>a</p>\n<p>b</p>", "a\n\nb\n"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(WrittenBody(c.body), c.text) << c.body;
}

// Pieces with no white space between them make one word: it moves to the
// next line whole instead of being split where the text has no break.
TEST(MessageFileWriter, JoinedPiecesAreNeverSplit)
{
	std::string filler = Repeated("abcde", 11) + " abc";  // 69 bytes
	EXPECT_EQ(WrittenBody("<p>" + filler + " <i>this</i>.</p>"), filler + "\n_this_.\n");
	EXPECT_EQ(WrittenBody("<p>" + filler + " x<a href=\"http://x\">http://x</a>.</p>"), filler + "\nxhttp://x.\n");
	// In a quotation too, and a word that fills its own line stays whole.
	std::string quotedFiller = Repeated("abcde", 11) + " a";  // 67 bytes, 69 with "> "
	EXPECT_EQ(WrittenBody("<blockquote><p>" + quotedFiller + " <i>xyz</i></p></blockquote>"),
	          "> " + quotedFiller + "\n> _xyz_\n");
	std::string longWord(80, 'w');
	EXPECT_EQ(WrittenBody("<p>a <i>" + longWord + "</i>!</p>"), "a\n_" + longWord + "_!\n");
}

TEST(MessageFileWriter, Quotations)
{
	EXPECT_EQ(WrittenBody("<blockquote><attribution>X wrote:</attribution><p>first</p><p>second</p></blockquote>"),
	          "X wrote:\n> first\n> \n> second\n");
	// The attribution is written wherever it stands, and without a prefix;
	// the prefix ends with the quotation.
	EXPECT_EQ(
		WrittenBody(
			"<p>before</p><blockquote><p>q</p><attribution>Y <i>said</i>:</attribution></blockquote><p>after</p>"),
		"before\n\nY _said_:\n> q\n\nafter\n");
	EXPECT_EQ(WrittenBody("<blockquote><attribution>Z wrote:</attribution></blockquote><p>x</p>"), "Z wrote:\n\nx\n");
	EXPECT_EQ(WrittenBody("<blockquote><p>one</p><signature><p>sig</p></signature></blockquote>"),
	          "> one\n> \n> sig\n");
}

TEST(MessageFileWriter, HeaderLines)
{
	struct Case {
		const char* head;
		const char* text;
	} cases[] = {
		{"<title>Lunch</title><to>bob@x.org</to>", "Subject: Lunch\nTo: bob@x.org\n\n"},
		{"<to>a</to><title>s</title><x-other>dropped</x-other><from>f</from><date>d</date>"
	     "<newsgroups>n</newsgroups><message-id>m</message-id><references>r</references>",
	     "To: a\nSubject: s\nFrom: f\nDate: d\nNewsgroups: n\nMessage-ID: m\nReferences: r\n\n"},
		{"<title>  padded \n</title><to/>", "Subject: padded\nTo: \n\n"},
		{"<title>a <i>b</i> c</title>", "Subject: a b c\n\n"},
		// A line break inside a value is folded, never a bare line break,
		// and empty lines inside it are left out.
		{"<title>first\nSecond: forged</title>", "Subject: first\n Second: forged\n\n"},
		{"<title>a\r\n\r\n\n  b\r\tc\n \n</title>", "Subject: a\n  b\n\tc\n\n"},
		{"<from>x\n\nBcc: victim@x.org\n\nbody text</from>", "From: x\n Bcc: victim@x.org\n body text\n\n"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(WrittenFromXML(Message("", c.head)), c.text) << c.head;
	EXPECT_EQ(WrittenFromXML(Message("<p>Hi</p>", "<title>s</title>")), "Subject: s\n\nHi\n");
	EXPECT_EQ(WrittenFromXML("<other/>"), "\n");
}

TEST(TextFileWriter, FillsLinesWithPrefixes)
{
	TempFolder folder;
	std::string path = folder.File("out.txt");
	{
		TextFileWriter writer(string_slice(path.c_str()));
		EXPECT_TRUE(writer.AtLineStart());
		writer.WriteText("  one");
		writer.WriteText("two ");
		writer.WriteText("three");
		writer.NewLine();
		writer.SetLinePrefix("> ");
		EXPECT_TRUE(writer.AtLineStart());
		writer.NewLine();
		writer.WriteText("quoted");
		EXPECT_FALSE(writer.AtLineStart());
		writer.NewLine();
		writer.SetLinePrefix("");
		writer.WriteText("word ");
		writer.WriteRawText("RAW");
		writer.NewLine();
		writer.WriteText("tail");
	}
	EXPECT_EQ(folder.Read("out.txt"), "onetwo three\n> \n> quoted\nword RAW\ntail");
}

TEST(TextFileWriter, OpeningFailsClearly)
{
	TempFolder folder;
	std::string path = folder.File("missing/out.txt");
	try {
		TextFileWriter writer(string_slice(path.c_str()));
		FAIL() << "opened a file in a missing folder";
	}
	catch (const OSException& e) {
		EXPECT_EQ(Str(e.GetDescription()), "Couldn't open file.");
		EXPECT_EQ(e.GetError(), ENOENT);
	}
}

TEST(MessageFileWriter, WritesToAPath)
{
	TempFolder folder;
	folder.Write("out.txt", "old contents that are longer than the message");
	std::string xml = Message("<p>body</p>", "<title>s</title>");
	std::unique_ptr<Document> document = ParseXML(xml);
	std::string path = folder.File("out.txt");
	MessageFileWriter(string_slice(path.c_str()), document.get()).Write();
	EXPECT_EQ(folder.Read("out.txt"), "Subject: s\n\nbody\n");
}

TEST(MessageFileWriter, HugeWordsAndManyPieces)
{
	// Millions of pieces joined into one word must not cost quadratic time.
	std::string pieces;
	for (int i = 0; i < 300000; ++i)
		pieces += "<i>ab</i>";
	std::string text = WrittenBody("<p>lead " + pieces + "</p>");
	EXPECT_EQ(text.size(), 5 + 300000u * 4 + 1);
	EXPECT_EQ(text.substr(0, 9), "lead\n_ab_");
	std::string longWord(10 * 1024 * 1024, 'y');
	EXPECT_EQ(WrittenBody("<p>" + longWord + "</p>"), longWord + "\n");
}
