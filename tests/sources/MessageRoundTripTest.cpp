/*
 * Takes sample messages through a full circle: each is parsed into a tree, the tree is written to
 * a temporary file, and the written text is parsed into a second tree. The first tree is checked
 * against listed expectations, the file against lines that must turn up in order, and the two
 * trees against each other. Wrapping and folding move white space, so headers and bodies are
 * compared as words.
 */
#include "MessageTreeText.h"

#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/NodeType.h"
#include "sources/FileText.h"
#include "sources/MessageFileWriter.h"
#include "sources/MessageParser.h"
#include "sources/TextFileWriter.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The value is kept as words so that folding is no difference: a subject broken after "for the"
// equals the unbroken one.
struct Header {
	std::string tag;
	std::vector<std::string> words;
	bool operator==(const Header& other) const { return tag == other.tag && words == other.words; }
};

void PrintTo(const Header& header, std::ostream* os)
{
	*os << header.tag << ":";
	for (const std::string& word : header.words)
		*os << " " << word;
}

// Null if the tag is absent. Headers and Attributions dereference the result at once, so they need
// a tree with a head and a body.
Element* Part(Document* document, const char* tag)
{
	return document->DocumentElement()->GetElementByTagName(tag);
}

std::vector<Header> Headers(Document* document)
{
	std::vector<Header> headers;
	for (Node* child = Part(document, "head")->FirstChild(); child; child = child->NextSibling())
		headers.push_back({Str(child->NodeName()), Words(DOMUtils::NodeContents(child))});
	return headers;
}

// The trimmed text of each attribution, in order.
std::vector<std::string> Attributions(Document* document)
{
	std::vector<std::string> texts;
	// Looking at direct children of the body is enough, because the parser makes a sibling
	// blockquote for each change of quotation level, not a nested one. The attribution is read as
	// the blockquote's first child.
	for (Node* child = Part(document, "body")->FirstChild(); child; child = child->NextSibling()) {
		if (child->NodeName() == "blockquote")
			texts.push_back(Str(DOMUtils::NodeContents(child->FirstChild()).trim()));
	}
	return texts;
}

bool HasSignature(Document* document)
{
	return Part(document, "body")->GetElementByTagName("signature") != nullptr;
}

std::string MessagePath(const std::string& name)
{
	// Without the variable the path is relative to the current directory, so the tests must then
	// run from the top of the source tree.
	const char* top = getenv("TARNWICK_SOURCE_DIR");
	return std::string(top ? top : ".") + "/tests/sources/messages/" + name;
}

}  // namespace

TEST(MessageRoundTrip, RealisticMessages)
{
	struct Case {
		const char* file;
		std::vector<std::string> headTags;
		// Going back to an outer level repeats its attribution, hence three entries for two levels
		// in the first case.
		std::vector<std::string> attributions;
		bool signature;
		// Lines the writer must produce, in this order.
		std::vector<std::string> writtenLines;
	} cases[] = {
		{"reply-two-levels.txt",
	     {"title", "from", "to", "date", "message-id", "references"},
	     {"Dave Brown wrote:", "Alice Hart wrote:", "Dave Brown wrote:"},
	     true,
	     {"Subject: Re: Plans for the", " weekend", "From: Carol Reyes <carol@example.org>",
	      "References: <20250203180000.42@example.net>", " <20250203200000.77@example.org>", "", "Dave,", "",
	      "Dave Brown wrote:", "> I asked Alice about Saturday first.", "", "Alice Hart wrote:",
	      "> Saturday works if we start _early_ and bring the map from", "> <http://maps.example.com/trail>.", "",
	      "Dave Brown wrote:", "> So shall we meet at eight?", "", "Carol Reyes http://carol.example.org/"}},
		{"news-article.txt",
	     {"title", "from", "newsgroups", "date", "message-id", "references"},
	     {"frank@news.example.com writes:"},
	     true,
	     {"Subject: Which editor keeps plain text", " tidy when wrapping quotations?", "",
	      "frank@news.example.com writes:", "> I have tried several, and _all_ of them break long quoted lines in the",
	      "> middle of a word, which makes replies very hard to read.", "", "Erin"}},
		{"crlf-lunch.txt",
	     {"title", "from", "to", "date"},
	     {"Somebody wrote:"},
	     true,
	     {"Subject: Lunch on Friday", "To: team@example.com", "", "Hi all,", "",
	      "Somebody wrote:", "> Is the caf\xC3\xA9 on the corner still open on Fridays? Someone said it",
	      "> closed last month.", "", "It is open, and they now take bookings at <bookings@cafe.example.com>. A",
	      "table for six is reserved at half past twelve!", "", "Gus"}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.file);
		FileText file(MessagePath(c.file).c_str());
		// Declared after the file because the tree borrows the file's bytes and must be destroyed
		// first.
		Document received;
		MessageParser(file.Text(), &received).Parse();
		std::vector<std::string> tags;
		for (const Header& header : Headers(&received))
			tags.push_back(header.tag);
		EXPECT_EQ(tags, c.headTags);
		EXPECT_EQ(Attributions(&received), c.attributions);
		EXPECT_EQ(HasSignature(&received), c.signature);

		TempFolder folder;
		std::string path = folder.File("out.txt");
		MessageFileWriter(string_slice(path.c_str()), &received).Write();
		std::string written = folder.Read("out.txt");

		// The expected lines appear in order; body lines keep to the length.
		std::vector<std::string> lines = Lines(written);
		size_t at = 0;
		for (const std::string& expected : c.writtenLines) {
			while (at < lines.size() && lines[at] != expected)
				++at;
			// Once a line is not found the index stays at the end, so the later expectations fail
			// too; the first failure is the one to read.
			EXPECT_LT(at, lines.size()) << "missing or out of order: " << expected << "\n" << written;
		}
		bool inBody = false;
		for (const std::string& line : lines) {
			if (inBody) {
				EXPECT_LE(line.size(), TextFileWriter::lineLength) << line;
			}
			// Updated after the check, so the header lines and the empty line that ends them are
			// not measured.
			inBody = inBody || line.empty();
		}

		Document reread;
		MessageParser(string_slice(written.data(), (unsigned int) written.size()), &reread).Parse();
		EXPECT_EQ(Headers(&reread), Headers(&received));
		EXPECT_EQ(Attributions(&reread), Attributions(&received));
		EXPECT_EQ(TextWords(Part(&reread, "body")), TextWords(Part(&received, "body")));
	}
}
