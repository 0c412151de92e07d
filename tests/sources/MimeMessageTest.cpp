/*
 * Runs mail messages through ReceivedMessage::Decode and MessageParser and compares the resulting
 * document tree with the text a reader should see. ReadMessage carries one file along that path:
 * the file's bytes, the decoded text when Decode accepts them, then the parser, which fills the
 * document that the query methods look into. The expected values come from a table of fixtures in
 * one test and from the tab-separated output of a python script in another. The remaining tests
 * look for a link element and give short strings straight to Decode and IsMime.
 */
#include "MessageTreeText.h"

#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/NodeType.h"
#include "sources/FileText.h"
#include "sources/MessageParser.h"
#include "system/ReceivedMessage.h"
#include "tests/support/ReadText.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string SourceDir()
{
	// With the variable unset, the fixture paths are relative, so the tests then have to be
	// started from the top of the source tree.
	const char* top = getenv("TARNWICK_SOURCE_DIR");
	return top ? top : ".";
}

std::string FixturePath(const std::string& name)
{
	return SourceDir() + "/tests/sources/messages/mime/" + name;
}

// The received message as the program reads it: decoded when it is MIME.
struct ReadMessage {
	explicit ReadMessage(const std::string& path) : file(path.c_str())
	{
		string_slice readable = file.Text();
		decoded = ReceivedMessage::Decode(readable, &text);
		// The slice is made only after Decode has filled text, because it takes the data pointer
		// and size of that moment. A message that is not decoded goes to the parser as the file's
		// own bytes.
		if (decoded)
			readable = string_slice(text.data(), (unsigned int) text.size());
		MessageParser(readable, &document).Parse();
	}

	Element* Child(const char* parent, const char* name)
	{
		Element* outer = document.DocumentElement()->GetElementByTagName(parent);
		return outer ? outer->GetElementByTagName(name) : nullptr;
	}

	// A missing header gives "(none)", so a comparison fails with a readable message and stays
	// distinct from a header that is there but empty.
	std::string Header(const char* name)
	{
		Element* element = Child("head", name);
		return element ? Str(DOMUtils::NodeContents(element).trim()) : "(none)";
	}

	// Each block of the body with its white space made single blanks, the
	// blocks apart by " | ".
	std::string BodyText()
	{
		std::string out;
		Element* body = document.DocumentElement()->GetElementByTagName("body");
		// Only elements directly under the body count as blocks; text lying between them is passed
		// over and does not show in the result.
		for (Node* child = body->FirstChild(); child; child = child->NextSibling()) {
			if (child->NodeType() != NodeType::Element)
				continue;
			std::string block;
			for (const std::string& word : Words(DOMUtils::NodeContents(child)))
				block += (block.empty() ? "" : " ") + word;
			// An element without words still adds its separator once something precedes it, so "a"
			// followed by an empty block gives "a | " and the comparison notices the empty block.
			out += (out.empty() ? "" : " | ") + block;
		}
		return out;
	}

	FileText file;
	std::string text;
	bool decoded = false;
	Document document;
};

struct Expected {
	const char* file;
	const char* title;
	const char* from;
	const char* body;
};

TEST(MimeMessage, RealWorldShapedMessagesReadAsTheirText)
{
	// The expected text is Unicode whatever character set the message was sent in. The two
	// wrong-label files therefore share one expected body.
	const Expected cases[] = {
		{"qp-latin1.eml", "Menu", "Ana Lopez <ana@example.org>",
	     "Un caf\u00e9 cr\u00e8me, s'il vous pla\u00eet, et une tr\u00e8s longue ligne."},
		{"base64-latin1.eml", "Ete", "Ana Lopez <ana@example.org>", "L'\u00e9t\u00e9 \u00e0 Z\u00fcrich."},
		{"base64-utf8.eml", "Gruss", "Ana Lopez <ana@example.org>",
	     "Gr\u00fc\u00dfe aus K\u00f6ln \u2013 bis bald! | Zweiter Absatz."},
		{"qp-windows1252.eml", "Price", "Ana Lopez <ana@example.org>", "\u201cOnly\u201d \u20ac 5 \u2013 today."},
		{"alternative.eml", "Both", "Ana Lopez <ana@example.org>", "The plain text, na\u00efve."},
		{"html-only.eml", "News", "Ana Lopez <ana@example.org>",
	     "First paragraph, caf\u00e9 & more. | Read the story <https://example.org/story>. Thanks"},
		{"subject-b.eml", "\u00dcber die Br\u00fccke", "J\u00fcrgen M\u00fcller <jm@example.de>", "Hello."},
		{"subject-q.eml", "R\u00e9union de l'\u00e9quipe", "Fran\u00e7ois <fr@example.fr>", "Bonjour."},
		{"attachment.eml", "Report", "Ana Lopez <ana@example.org>",
	     "The report is attached. | Attachment: report.pdf (application/pdf)"},
		{"wrong-label-latin1.eml", "Label", "Ana Lopez <ana@example.org>", "D\u00e9j\u00e0 vu, na\u00efve."},
		{"wrong-label-utf8.eml", "Label", "Ana Lopez <ana@example.org>", "D\u00e9j\u00e0 vu, na\u00efve."},
	};
	for (const Expected& expected : cases) {
		SCOPED_TRACE(expected.file);
		ReadMessage message(FixturePath(expected.file));
		EXPECT_TRUE(message.decoded);
		EXPECT_EQ(message.Header("title"), expected.title);
		EXPECT_EQ(message.Header("from"), expected.from);
		EXPECT_EQ(message.BodyText(), expected.body);
	}
}

// Comparing text alone would also pass if the address were mere characters in a paragraph; this
// needs a real element with the address in its href.
TEST(MimeMessage, TheLinkOfAnHtmlBodyStaysALink)
{
	ReadMessage message(FixturePath("html-only.eml"));
	Element* link = nullptr;
	// The search goes on through the siblings of the first paragraph because the link need not be
	// in it: in html-only.eml the address belongs to the second block.
	for (Node* node = message.Child("body", "p"); node && !link; node = node->NextSibling())
		link = static_cast<Element*>(node)->GetElementByTagName("a");
	ASSERT_NE(link, nullptr);
	EXPECT_EQ(Str(link->GetAttribute("href")), "https://example.org/story");
}

TEST(MimeMessage, APlainMessageReadsAsItStands)
{
	// No MIME headers: "=E9" is what the writer typed, and the bytes are the
	// tree's own.
	const std::string plain = "From: a@example.org\nSubject: Caf=E9?\n\nThe price =E9 is 5 = 5.\n--\nbye\n";
	std::string decoded;
	EXPECT_FALSE(ReceivedMessage::Decode(string_slice(plain.data(), (unsigned int) plain.size()), &decoded));
	// A lone "=?" in a header is not enough. A complete encoded word is, even without a
	// Content-Type, and header names match in lower case too.
	EXPECT_FALSE(ReceivedMessage::IsMime("Subject: plain\nX-Note: =?\n"));
	EXPECT_TRUE(ReceivedMessage::IsMime("Subject: =?UTF-8?Q?x?=\n\nbody\n"));
	EXPECT_TRUE(ReceivedMessage::IsMime("subject: x\ncontent-type: text/plain\n\n"));
	// Only the headers count.
	EXPECT_FALSE(ReceivedMessage::IsMime("Subject: x\n\nContent-Type: text/html\n=?UTF-8?Q?x?=\n"));
}

// One message python's own e-mail package reads: what it decodes.
struct PythonReading {
	std::string file;
	std::string subject;
	std::string words;
	std::vector<std::string> attachments;
};

// Each line of the script's output is one message in four fields: file, subject, words of the text
// and attachment names. The names are separated by white space, so they must hold none themselves.
std::vector<PythonReading> ReadWithPython()
{
	std::string command = "/usr/bin/python3 '" + SourceDir() + "/tests/sources/python-email-text.py'";
	std::vector<PythonReading> readings;
	std::string output = CommandOutput(command);
	std::istringstream lines(output);
	std::string line;
	while (std::getline(lines, line)) {
		std::vector<std::string> fields;
		size_t at = 0;
		// Splitting by hand keeps empty fields, also at the end: "a\t\tb\t" gives "a", "", "b" and
		// "". Reading with getline up to each tab would lose the last one, and a message without
		// attachments would then fail the count of four.
		for (size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
			fields.push_back(line.substr(at, tab - at));
		fields.push_back(line.substr(at));
		if (fields.size() != 4)
			continue;
		PythonReading reading{fields[0], fields[1], fields[2], {}};
		std::istringstream names(fields[3]);
		for (std::string name; names >> name;)
			reading.attachments.push_back(name);
		readings.push_back(reading);
	}
	return readings;
}

TEST(MimeMessage, PythonsTestMessagesReadAsPythonDecodesThem)
{
	std::vector<PythonReading> readings = ReadWithPython();
	// The suite has 46; those with HTML, forwarded messages or parts python
	// cannot find are left out.
	ASSERT_GE(readings.size(), 20u) << "python's e-mail test messages (libpython3.X-testsuite) are missing";
	unsigned decoded = 0;
	for (const PythonReading& python : readings) {
		SCOPED_TRACE(python.file);
		ReadMessage message(python.file);
		// Plain messages read as they always have; the parser's own tests
		// cover them.
		if (!message.decoded)
			continue;
		// Two puzzles of boundaries that GMime and python solve differently:
		// empty parts between boundaries one after another (msg_37), and a
		// text quoting the outer boundaries at the start of its lines (msg_38).
		if (python.file.ends_with("/msg_37.txt") || python.file.ends_with("/msg_38.txt"))
			continue;
		// Counted only after the skips above, so the minimum at the end is about messages that
		// were really compared.
		++decoded;
		// Child is asked first because Header would put "(none)" where a message without a subject
		// needs an empty string.
		std::string subject = message.Child("head", "title") ? message.Header("title") : "";
		std::string words;
		for (const std::string& word : Words(string_slice(subject.data(), (unsigned int) subject.size())))
			words += (words.empty() ? "" : " ") + word;
		EXPECT_EQ(words, python.subject);

		// The text the tree is made from, without the attachments' lines.
		std::string text = message.decoded ? message.text : Str(message.file.Text());
		// Skips the headers and both line ends after them: in "Subject: x\n\nHi" the find gives 10
		// and the body starts at 12.
		std::string body = text.substr(std::min(text.size(), text.find("\n\n") + 2));
		std::string bodyWords, attachmentLines;
		std::istringstream lines(body);
		for (std::string line; std::getline(lines, line);) {
			// Searching backwards from position 0 matches only at the start of the line. These
			// lines are set aside because python's words do not contain them.
			if (message.decoded && line.rfind("Attachment: ", 0) == 0) {
				attachmentLines += line + "\n";
				continue;
			}
			for (const std::string& word : Words(string_slice(line.data(), (unsigned int) line.size())))
				bodyWords += (bodyWords.empty() ? "" : " ") + word;
		}
		EXPECT_EQ(bodyWords, python.words);
		// The " (" after the name makes the match end where the name ends, so "report.pd" would
		// not pass for "report.pdf". Attachments that python does not list go unnoticed here.
		for (const std::string& name : python.attachments)
			EXPECT_NE(attachmentLines.find("Attachment: " + name + " ("), std::string::npos) << name;
	}
	EXPECT_GE(decoded, 15u) << "of " << readings.size();
}

}  // namespace
