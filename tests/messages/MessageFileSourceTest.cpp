/*
 * Checks MessageFileSource through the life of a message: loading, replying, saving, sending, and
 * where the caret lands when it is shown. Messages enter either as mail text through Received or
 * as an XML tree through FromXML, and a reply built from one is often wrapped in a second
 * MessageFileSource that is then saved, sent or displayed. The fixture keeps the folders
 * temporary, records alerts and freezes the clock, so that file names and dates can be compared
 * exactly. Small helpers turn DOM nodes, files and extended attributes into strings for those
 * comparisons. Tables of cases hold the rules for subjects, recipients, threading and file names.
 */
#include "sources/MessageFileSource.h"

#include "sources/MessageFileName.h"
#include "system/WireMessage.h"

#include "app/Platform.h"
#include "app/RenderDirector.h"
#include "dom/DOMUtils.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Text.h"
#include "dom/XMLStringWriter.h"
#include "platform/HeadlessPlatform.h"
#include "selection/Selection.h"
#include "system/System.h"
#include "foundation/DisplayableException.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RecordingAlerts.h"
#include "tests/support/SmtpServer.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/UserFolders.h"
#include "tests/support/MessageChecks.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Serialises the node with its own tag and attributes, for checks on the exact tree; Contents
// gives only what is inside an element.
std::string XML(Node* node)
{
	XMLStringWriter writer(node);
	writer.Write();
	return Str(writer.GetString());
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// Looks at direct children only and returns the first match. A null parent gives null, so calls
// can be nested along a path and a missing step simply ends in null.
Element* Child(Node* parent, const char* name)
{
	for (Node* child = parent ? parent->FirstChild() : nullptr; child; child = child->NextSibling()) {
		if (child->NodeType() == NodeType::Element && static_cast<Element*>(child)->TagName() == name)
			return static_cast<Element*>(child);
	}
	return nullptr;
}

// The "(none)" marker keeps a missing element apart from one that is present but empty, which
// gives "".
std::string Contents(Element* element)
{
	return element ? Str(DOMUtils::NodeContents(element)) : std::string("(none)");
}

// The name is passed without its "user." prefix. Extended attributes have no terminator of their
// own, so the string is built from the returned length, which also keeps any stored NUL byte. A
// missing attribute, or one longer than the buffer, makes getxattr fail and gives "(none)".
std::string Attribute(const std::string& path, const std::string& name)
{
	char value[512];
	ssize_t length = getxattr(path.c_str(), ("user." + name).c_str(), value, sizeof(value));
	return length < 0 ? std::string("(none)") : std::string(value, (size_t) length);
}

// 13:45:12 local time on 5 January 2000.
time_t FixedTime()
{
	// tm counts years from 1900 and months from 0, so 100 and 0 mean January 2000. A tm_isdst of
	// -1 leaves it to mktime to work out daylight saving for the local zone.
	struct tm local = {};
	local.tm_year = 100;
	local.tm_mon = 0;
	local.tm_mday = 5;
	local.tm_hour = 13;
	local.tm_min = 45;
	local.tm_sec = 12;
	local.tm_isdst = -1;
	return mktime(&local);
}

// One hour after FixedTime, so that a date stamped again cannot equal the first one.
time_t LaterTime()
{
	return FixedTime() + 3600;
}

// Shared ground for the tests. The clock is set through a static function rather than on one
// source, so the constructor installs it before any message exists and the destructor withdraws
// it, keeping FixedTime from staying installed after the test.
class MessageTest : public testing::Test {
protected:
	MessageTest()
	{
		// getenv returns null when the variable is unset, and then the application directory is
		// left as it was.
		if (const char* sourceDir = getenv("TARNWICK_SOURCE_DIR"))
			folders.Set("TARNWICK_APP_DIRECTORY", sourceDir);
		MessageFileSource::SetClock(FixedTime);
	}
	~MessageTest() override { MessageFileSource::SetClock(nullptr); }

	// Returns the full path of the file just written, ready to hand to a constructor.
	std::string Write(const std::string& name, const std::string& text)
	{
		files.Write(name, text);
		return files.File(name);
	}
	// A message tree given as XML, as a prototype is read.
	std::unique_ptr<MessageFileSource> FromXML(const std::string& xml)
	{
		// The temporary path string lives until the end of this expression, so the slice is valid
		// while the constructor runs. Each call writes to the same file name, so tests that need
		// several messages load one before writing the next.
		return std::make_unique<MessageFileSource>(string_slice(Write("message.xml", xml).c_str()), true);
	}
	// Passes false where FromXML passes true; the tests below show such a source as not new,
	// refused by Save and given no caret.
	std::unique_ptr<MessageFileSource> Received(const std::string& text)
	{
		return std::make_unique<MessageFileSource>(string_slice(Write("received.eml", text).c_str()), false);
	}
	std::string MailFolder() { return Str(System::OutgoingMailDirectory()); }

	UserFolders folders;
	TempFolder files;
	RecordingAlerts alerts;
};

}  // namespace

// Loading and titles

TEST_F(MessageTest, AReceivedMessageIsParsedAndTitledByItsFileName)
{
	auto source = Received("From: Ann <ann@example.org>\nSubject: Lunch\n\nAt noon?\n");
	EXPECT_EQ(Str(source->GetWindowTitle()), "received.eml");
	// A title parsed from mail text keeps the newline that ended its header, unlike titles read
	// from XML or built for a reply.
	EXPECT_EQ(Contents(Child(source->Head(), "title")), "Lunch\n");
	EXPECT_FALSE(source->IsNewMessage());
	EXPECT_FALSE(source->IsNewDocument());
	EXPECT_TRUE(source->CanCloseOnSpacebar());
}

TEST_F(MessageTest, AMimeMessageIsReadAsItsWriterWroteIt)
{
	// The two headers use different character sets on purpose: =C3=B3 is the two UTF-8 bytes of
	// one letter, while =E9 is a single ISO-8859-1 byte. Both, like the body, must come out as
	// UTF-8 in the tree.
	auto source = Received("From: =?UTF-8?Q?Ana_L=C3=B3pez?= <ana@example.org>\n"
	                       "Subject: =?ISO-8859-1?Q?Caf=E9?=\nMIME-Version: 1.0\n"
	                       "Content-Type: text/plain; charset=ISO-8859-1\n"
	                       "Content-Transfer-Encoding: quoted-printable\n\nUn caf=E9 cr=E8me.\n");
	EXPECT_EQ(Contents(Child(source->Head(), "title")), "Caf\u00e9\n");
	EXPECT_EQ(Contents(Child(source->Head(), "from")), "Ana L\u00f3pez <ana@example.org>\n");
	Element* body = Child(source->GetDocument()->DocumentElement(), "body");
	EXPECT_EQ(Contents(Child(body, "p")), "Un caf\u00e9 cr\u00e8me.\n");
	// The reply quotes what was shown, and outlives the decoded text.
	std::unique_ptr<Document> reply(source->BuildReply(false));
	source.reset();
	Element* quote = Child(Child(reply->DocumentElement(), "body"), "blockquote");
	EXPECT_EQ(Contents(Child(quote, "p")), "Un caf\u00e9 cr\u00e8me.\n");
	EXPECT_EQ(Contents(Child(Child(reply->DocumentElement(), "head"), "title")), "Re: Caf\u00e9");
}

TEST_F(MessageTest, AReplyToAMimeMessageArrivesThreadedEncodedAndReadable)
{
	// The server must be running before the account file is written, because its send command goes
	// into that file.
	SmtpServer server;
	std::string problem;
	ASSERT_TRUE(server.Running(&problem)) << problem;
	// An ofstream does not create missing directories, so they are made first.
	std::filesystem::create_directories(folders.Folder().File(".config/tarnwick"));
	// The stream is a temporary that closes at the end of the statement, so the settings are on
	// disk before Send is called.
	std::ofstream(folders.Folder().File(".config/tarnwick/mail.conf"))
		<< "[Account]\nName=Bob\nAddress=bob@example.com\nSendCommand=" + server.SendCommand() + "\n";
	auto source = Received("From: =?UTF-8?Q?Ana_L=C3=B3pez?= <ana@example.org>\nTo: bob@example.com\n"
	                       "Subject: =?ISO-8859-1?Q?Caf=E9?=\nMessage-ID: <m2@example.org>\n"
	                       "References: <m1@example.org>\nMIME-Version: 1.0\n"
	                       "Content-Type: text/plain; charset=ISO-8859-1\n"
	                       "Content-Transfer-Encoding: quoted-printable\n\nUn caf=E9 cr=E8me?\n");
	// The document from BuildReply belongs to the caller, who elsewhere keeps it in a unique_ptr;
	// here it goes straight into the source that will send it.
	auto reply = std::make_unique<MessageFileSource>(source->BuildReply(false), true);
	Element* body = Child(reply->GetDocument()->DocumentElement(), "body");
	// Relies on the reply ending in an empty paragraph that already holds a text node; the cast is
	// unchecked, so a change to that layout in BuildReply has to be followed here.
	auto* answer = static_cast<Text*>(body->LastChild()->FirstChild());
	String typed("Oui, \u00e0 midi.");
	typed.detach();
	answer->SetData(typed);
	reply->Send();
	// Sending also saves the message, so a path must be there afterwards; the body comparison
	// below reads that file.
	ASSERT_FALSE(reply->Path().empty());
	std::vector<SmtpServer::Received> received = server.WaitForMessages(1);
	ASSERT_EQ(received.size(), 1u);
	const std::string& text = received[0].text;
	// The raw text is checked before decoding: lines end in CRLF on the wire, and the accented
	// subject must travel as an encoded word.
	EXPECT_NE(text.find("\r\nSubject: =?UTF-8?"), std::string::npos) << text;
	EXPECT_NE(text.find("charset=UTF-8"), std::string::npos) << text;
	files.Write("arrived.eml", text);
	// The arrived mail goes through a separate decoder instead of back through MessageFileSource,
	// so a mistake shared by its writer and its reader cannot cancel out.
	std::string python = DecodedByPython(files.File("arrived.eml"));
	EXPECT_NE(python.find("Subject: Re: Caf\u00e9\n"), std::string::npos) << python;
	EXPECT_NE(python.find("In-Reply-To: <m2@example.org>\n"), std::string::npos) << python;
	EXPECT_NE(python.find("References: <m1@example.org> <m2@example.org>\n"), std::string::npos) << python;
	EXPECT_NE(python.find("Charset: utf-8\n"), std::string::npos) << python;
	// The body decodes to the text the window shows: the file written from it.
	std::ifstream in(Str(reply->Path()), std::ios::binary);
	std::stringstream saved;
	saved << in.rdbuf();
	// Headers end at the first blank line, and the two newlines are skipped, so what remains is
	// the body alone.
	std::string shown = saved.str().substr(saved.str().find("\n\n") + 2);
	EXPECT_NE(shown.find("> Un caf\u00e9 cr\u00e8me?\n"), std::string::npos) << shown;
	EXPECT_NE(shown.find("Oui, \u00e0 midi.\n"), std::string::npos) << shown;
	size_t at = python.find("Body:\n");
	ASSERT_NE(at, std::string::npos) << python;
	// "Body:\n" is six characters long, so the comparison starts at the first character of the
	// decoded body and runs to the end.
	EXPECT_EQ(python.substr(at + 6), shown);
}

TEST_F(MessageTest, APrototypeIsANewMessageTitledReply)
{
	for (const char* name : {"E-mail Message", "News Article"}) {
		// The path is joined without a separator, so AppDirectory has to end in a slash.
		std::string path = Str(System::AppDirectory()) + "Prototype Documents/" + name;
		MessageFileSource source(string_slice(path.c_str()), true);
		// A new message is titled "Reply" whatever its file is called, while a received one shows
		// its file name.
		EXPECT_EQ(Str(source.GetWindowTitle()), "Reply") << name;
		EXPECT_TRUE(source.IsNewMessage()) << name;
		EXPECT_FALSE(source.IsSent()) << name;
		ASSERT_NE(source.Head(), nullptr) << name;
		EXPECT_NE(Child(source.Head(), "title"), nullptr) << name;
	}
}

TEST_F(MessageTest, TheMenuIsChosenByTheHead)
{
	// Two independent choices: a from element makes the message incoming, and a newsgroups element
	// makes it news. The second row has both and gets the incoming news menu.
	const struct {
		const char* head;
		const char* menu;
	} cases[] = {
		{"<from>a@example.org</from>", "incoming-mail-menu"},
		{"<from>a@example.org</from><newsgroups>comp.misc</newsgroups>", "incoming-news-menu"},
		{"<to>a@example.org</to>", "outgoing-mail-menu"},
		{"<newsgroups>comp.misc</newsgroups>", "outgoing-news-menu"},
	};
	for (const auto& c : cases) {
		auto source = FromXML(std::string("<message><head><title>T</title>") + c.head + "</head><body/></message>");
		std::unique_ptr<DocumentSource> menu(source->MakeMenuDocSource());
		EXPECT_EQ(Str(menu->GetWindowTitle()), c.menu) << c.head;
		// The title alone would not show that the menu document could be read, so its root is
		// checked too.
		ASSERT_NE(menu->GetDocument()->DocumentElement(), nullptr);
	}
	// Replies to a received article have no sender of their own.
	auto article = Received("From: a@example.org\nNewsgroups: comp.misc\nSubject: S\n\nText\n");
	// The article has both From and Newsgroups. The news reply keeps the groups but has no from,
	// so it counts as outgoing.
	std::unique_ptr<MessageFileSource> newsReply(new MessageFileSource(article->BuildReply(true), true));
	std::unique_ptr<DocumentSource> newsMenu(newsReply->MakeMenuDocSource());
	EXPECT_EQ(Str(newsMenu->GetWindowTitle()), "outgoing-news-menu");
	std::unique_ptr<MessageFileSource> mailReply(new MessageFileSource(article->BuildReply(false), true));
	std::unique_ptr<DocumentSource> mailMenu(mailReply->MakeMenuDocSource());
	EXPECT_EQ(Str(mailMenu->GetWindowTitle()), "outgoing-mail-menu");
}

TEST_F(MessageTest, OnlyTheMessageCommandsAreAllowed)
{
	auto source = Received("Subject: S\n\nText\n");
	// Spaces around the command are accepted, as the last entry shows.
	for (const char* action : {"EmailReply()", "PostReply()", "Send()", "Post()", " Trash() "})
		EXPECT_EQ(Str(source->FunctionCall("actionAllowed", action, nullptr)), "true") << action;
	// The parentheses are part of the command, so "Send" alone is refused. A refusal is an empty
	// string, not "false".
	for (const char* action : {"Save()", "Send", "Reply()", ""})
		EXPECT_EQ(Str(source->FunctionCall("actionAllowed", action, nullptr)), "") << action;
}

// Replies

TEST_F(MessageTest, TheReplysSubjectGetsReOnce)
{
	// An existing prefix is recognised in either case and kept as written. Otherwise the subject
	// is trimmed before the prefix is added, so "  Lunch  " gives "Re: Lunch". An empty subject
	// stays empty instead of becoming a bare "Re: ".
	const struct {
		const char* subject;
		const char* reply;
	} cases[] = {
		{"re: lunch", "re: lunch"},
		{"Re: lunch", "Re: lunch"},
		{"Lunch", "Re: Lunch"},
		{"  Lunch  ", "Re: Lunch"},
		{"", ""},
	};
	for (const auto& c : cases) {
		auto source = FromXML(std::string("<message><head><title>") + c.subject +
		                      "</title><from>a@example.org</from></head><body/></message>");
		std::unique_ptr<Document> reply(source->BuildReply(false));
		Element* title = Child(Child(reply->DocumentElement(), "head"), "title");
		ASSERT_NE(title, nullptr);
		EXPECT_EQ(Contents(title), c.reply) << c.subject;
	}
}

TEST_F(MessageTest, AMailReplyGoesToTheReplyToAddressElseTheSender)
{
	// The reply-to address is trimmed, and one that is blank after trimming falls back to the
	// sender. With neither address the reply has no to element at all, rather than an empty one.
	const struct {
		const char* head;
		const char* to;
	} cases[] = {
		{"<from>Ann &lt;ann@example.org&gt;</from>", "Ann <ann@example.org>"},
		{"<from>ann@example.org</from><reply-to> list@example.org </reply-to>", "list@example.org"},
		{"<from>ann@example.org</from><reply-to> </reply-to>", "ann@example.org"},
		{"<title>No sender</title>", "(none)"},
	};
	for (const auto& c : cases) {
		auto source = FromXML(std::string("<message><head>") + c.head + "</head><body/></message>");
		std::unique_ptr<Document> reply(source->BuildReply(false));
		Element* head = Child(reply->DocumentElement(), "head");
		EXPECT_EQ(Contents(Child(head, "to")), c.to) << c.head;
		// None of these heads has a message-id, and without one a mail reply gets no references;
		// the next test covers heads that do have one.
		EXPECT_EQ(Child(head, "references"), nullptr) << "a mail reply has no references";
		EXPECT_EQ(Child(head, "newsgroups"), nullptr);
	}
}

TEST_F(MessageTest, AMailReplyThreadsUnderTheMessageItAnswers)
{
	// The reply's references are the old ones followed by the id of the message answered: "<a1@x>
	// <a2@x>" and "<b@x>" give all three in order. With no message-id there is nothing to thread
	// under, so the last row yields neither header even though references exist.
	const struct {
		const char* head;
		const char* inReplyTo;
		const char* references;
	} cases[] = {
		{"<message-id> &lt;b@x&gt; </message-id>", "<b@x>", "<b@x>"},
		{"<references>&lt;a1@x&gt; &lt;a2@x&gt;</references><message-id>&lt;b@x&gt;</message-id>", "<b@x>",
	     "<a1@x> <a2@x> <b@x>"},
		// Without references, the message it answered is its one ancestor.
		{"<in-reply-to>&lt;a@x&gt;</in-reply-to><message-id>&lt;b@x&gt;</message-id>", "<b@x>", "<a@x> <b@x>"},
		{"<references>&lt;a@x&gt;</references>", "(none)", "(none)"},
	};
	for (const auto& c : cases) {
		auto source = FromXML(std::string("<message><head><title>T</title><from>a@example.org</from>") + c.head +
		                      "</head><body/></message>");
		std::unique_ptr<Document> reply(source->BuildReply(false));
		Element* head = Child(reply->DocumentElement(), "head");
		EXPECT_EQ(Contents(Child(head, "in-reply-to")), c.inReplyTo) << c.head;
		EXPECT_EQ(Contents(Child(head, "references")), c.references) << c.head;
	}
}

TEST_F(MessageTest, AReceivedMessagesThreadHeadersReachTheSavedReply)
{
	auto source = Received("From: ann@example.org\nSubject: S\nIn-Reply-To: <a@x>\nMessage-ID: <b@x>\n\nText\n");
	auto reply = std::make_unique<MessageFileSource>(source->BuildReply(false), true);
	ASSERT_TRUE(reply->Save());
	std::ifstream in(Str(reply->Path()), std::ios::binary);
	std::stringstream saved;
	saved << in.rdbuf();
	// The leading newline ties the match to the start of a line, and the single string also fixes
	// the order of the two headers.
	EXPECT_NE(saved.str().find("\nIn-Reply-To: <b@x>\nReferences: <a@x> <b@x>\n"), std::string::npos) << saved.str();
}

TEST_F(MessageTest, AReceivedReplyToHeaderIsWhereTheReplyGoes)
{
	auto source = Received("From: Ann <ann@example.org>\nReply-To: list@example.org\nSubject: S\n\nText\n");
	std::unique_ptr<Document> reply(source->BuildReply(false));
	EXPECT_EQ(Contents(Child(Child(reply->DocumentElement(), "head"), "to")), "list@example.org");
	Element* quote = Child(Child(reply->DocumentElement(), "body"), "blockquote");
	// Reply-To changes only where the answer goes; the quotation is still attributed to the From
	// address.
	EXPECT_EQ(Contents(Child(quote, "attribution")), "Ann <ann@example.org> wrote:");
}

TEST_F(MessageTest, ANewsReplyKeepsTheGroupsAndReferencesTheArticle)
{
	// The old references and the message-id are trimmed and joined with a space. In the third row
	// the id is missing but the references are kept, with the joining space still at the end; a
	// mail reply would drop them.
	const struct {
		const char* head;
		const char* references;
	} cases[] = {
		{"<references> A </references><message-id> B </message-id>", "A B"},
		{"<message-id>B</message-id>", "B"},
		{"<references>A</references>", "A "},
		{"", "(none)"},
	};
	for (const auto& c : cases) {
		auto source = FromXML(std::string("<message><head><title>T</title><from>a@example.org</from>"
		                                  "<newsgroups>comp.misc,comp.lang</newsgroups>") +
		                      c.head + "</head><body/></message>");
		std::unique_ptr<Document> reply(source->BuildReply(true));
		Element* head = Child(reply->DocumentElement(), "head");
		EXPECT_EQ(Contents(Child(head, "references")), c.references) << c.head;
		EXPECT_EQ(Contents(Child(head, "newsgroups")), "comp.misc,comp.lang");
		EXPECT_EQ(Child(head, "to"), nullptr) << "a news reply goes to the groups";
	}
}

TEST_F(MessageTest, TheReplyQuotesTheBodyWithoutTheSignatureAndLeavesRoomForTheAnswer)
{
	// The body holds plain paragraphs, an older quotation and a signature. In the reply the older
	// quotation stays a block of its own, so the sender's words around it become two blocks, each
	// with its own attribution. The signature is left out, and an empty paragraph closes the body
	// for the answer.
	auto source =
		Received("From: Ann <ann@example.org>\nSubject: Plans\n\n"
	             "First paragraph.\n\nSecond one.\n\nBob wrote:\n> Older words.\n\nAfter the quote.\n\n-- \nAnn\n");
	std::unique_ptr<Document> reply(source->BuildReply(false));
	// The copy owns its strings: the message it came from may go.
	source.reset();
	EXPECT_EQ(XML(Child(reply->DocumentElement(), "body")),
	          "<body>"
	          "<blockquote><attribution>Ann &lt;ann@example.org&gt; wrote:</attribution>"
	          "<p>First paragraph.\n</p><p>Second one.\n</p></blockquote>"
	          "<blockquote><attribution>Bob wrote:\n</attribution><p>Older words.\n</p></blockquote>"
	          "<blockquote><attribution>Ann &lt;ann@example.org&gt; wrote:</attribution>"
	          "<p>After the quote.\n</p></blockquote>"
	          "<p></p>"
	          "</body>");
}

TEST_F(MessageTest, CloneNodeCopiesAttributesAndLeavesOutSignaturesAtEveryDepth)
{
	// The signature sits inside a paragraph, not directly under body, so leaving it out takes a
	// check at each level of the copy.
	auto source = FromXML("<message><head/><body><p class='x'>a<a href='http://e.org/'>link</a>&amp;"
	                      "<signature><p>sig</p></signature></p></body></message>");
	// Declared before the copy, so that it is destroyed after the nodes made for it.
	Document target;
	Element* body = Child(source->GetDocument()->DocumentElement(), "body");
	std::unique_ptr<Node> copy(MessageFileSource::CloneNode(body->FirstChild(), &target));
	// The source goes before the copy is serialised, so the copy must not borrow its strings.
	source.reset();
	EXPECT_EQ(XML(copy.get()), "<p class=\"x\">a<a href=\"http://e.org/\">link</a>&amp;</p>");
}

// Saving

TEST_F(MessageTest, TheFirstSaveNamesTheFileBySubjectAndTimeAndEverySaveRestampsTheDate)
{
	// The subject is trimmed for both uses, but only the file name has its slash replaced, since a
	// slash would name a directory. " a/b " is therefore saved as a\b plus the time, while the
	// Subject header still says a/b.
	auto source = FromXML("<message><head><title> a/b </title><to>x@example.org</to></head>"
	                      "<body><p>Hello</p></body></message>");
	ASSERT_TRUE(source->Save());
	std::string path = MailFolder() + "a\\b 2000.01.05.13.45.12";
	EXPECT_EQ(Str(source->Path()), path);
	EXPECT_EQ(Str(source->GetWindowTitle()), "a\\b 2000.01.05.13.45.12");
	ASSERT_TRUE(fs::exists(path));
	EXPECT_EQ(Attribute(path, "mime_type"), "message/rfc822");
	// A position of 0 means that the file begins with these headers, in this order.
	EXPECT_EQ(ReadFile(path).find("Subject: a/b\nTo: x@example.org\nDate: "), 0u) << ReadFile(path);
	std::string first = Contents(Child(source->Head(), "date"));
	EXPECT_EQ(first, WireMessage::DateText(FixedTime()));

	// The type is set once; the second save keeps the file and restamps.
	setxattr(path.c_str(), "user.mime_type", "text/plain", 10, 0);
	MessageFileSource::SetClock(LaterTime);
	ASSERT_TRUE(source->Save());
	EXPECT_EQ(Str(source->Path()), path);
	EXPECT_EQ(Attribute(path, "mime_type"), "text/plain");
	EXPECT_EQ(Contents(Child(source->Head(), "date")), WireMessage::DateText(LaterTime()));
	// Counts the folder's entries: the second save must not have left another file beside the
	// first.
	EXPECT_EQ(std::distance(fs::directory_iterator(MailFolder()), fs::directory_iterator()), 1);
	EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(MessageTest, SavedMessagesGoToThePrivateOutgoingFolders)
{
	auto mail = FromXML("<message><head><title>Mail</title><to>x@example.org</to></head><body/></message>");
	ASSERT_TRUE(mail->Save());
	auto news = FromXML("<message><head><title>News</title><newsgroups>comp.misc</newsgroups></head><body/></message>");
	ASSERT_TRUE(news->Save());
	// Ends in a slash, so the empty name in the loop below checks the outbox folder itself.
	std::string data = folders.Folder().File(".local/share/tarnwick/outbox/");
	EXPECT_EQ(Str(mail->Path()), data + "mail/Mail 2000.01.05.13.45.12");
	EXPECT_EQ(Str(news->Path()), data + "news/News 2000.01.05.13.45.12");
	EXPECT_EQ(Attribute(Str(news->Path()), "mime_type"), "text/x-news");
	for (const char* folder : {"", "mail", "news"})
		EXPECT_EQ(fs::status(data + folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
}

TEST_F(MessageTest, AMessageWithoutASubjectOrWithATakenNameIsNotSaved)
{
	// A subject of one space is trimmed to nothing and counts as missing.
	auto empty = FromXML("<message><head><title> </title></head><body><p>x</p></body></message>");
	EXPECT_FALSE(empty->Save());
	ASSERT_EQ(alerts.alerts.size(), 1u);
	EXPECT_EQ(alerts.alerts[0].text, "Your message needs a subject before you can save it.");
	EXPECT_TRUE(empty->Path().empty());
	// A directory_iterator throws on a missing folder, so this needs the mail folder to exist as
	// well as to be empty.
	EXPECT_EQ(std::distance(fs::directory_iterator(MailFolder()), fs::directory_iterator()), 0);

	auto first = FromXML("<message><head><title>Same</title></head><body/></message>");
	ASSERT_TRUE(first->Save());
	// With the clock frozen, an equal subject gives an equal file name down to the second, which
	// is what makes the two collide.
	auto second = FromXML("<message><head><title>Same</title></head><body><p>other</p></body></message>");
	EXPECT_FALSE(second->Save());
	ASSERT_EQ(alerts.alerts.size(), 2u);
	EXPECT_EQ(alerts.alerts[1].text,
	          "Your message has the same subject as one you already created, which is currently not supported.  As "
	          "a workaround, rename the existing file and save this one again.");
	EXPECT_TRUE(second->Path().empty());
	// The refused save must leave the first message's file with its own text.
	EXPECT_EQ(ReadFile(Str(first->Path())).find("other"), std::string::npos);
}

TEST_F(MessageTest, SendingAMessageWithoutASubjectShowsTheSubjectMessageAndSendsNothing)
{
	auto source = FromXML("<message><head><title/><to>x@example.org</to></head><body><p>x</p></body></message>");
	// Send saves first and stops when that fails, so the alert is the one from Save and no account
	// or server has to be set up here.
	source->Send();
	ASSERT_EQ(alerts.alerts.size(), 1u);
	EXPECT_EQ(alerts.alerts[0].text, "Your message needs a subject before you can save it.");
	EXPECT_FALSE(source->IsSent());
	EXPECT_EQ(std::distance(fs::directory_iterator(MailFolder()), fs::directory_iterator()), 0);
}

TEST_F(MessageTest, FileNamesFromSubjectsAreOnePlainVisibleName)
{
	// Only a leading dot becomes an underscore, so "../up" keeps its second dot and has its slash
	// turned into a backslash. Each run of white space, newlines and tabs included, becomes one
	// space.
	const struct {
		const char* subject;
		const char* name;
	} cases[] = {
		{".hidden", "_hidden 2000.01.05.13.45.12"},
		{"two\nlines\tand  blanks", "two lines and blanks 2000.01.05.13.45.12"},
		{"../up", "_.\\up 2000.01.05.13.45.12"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(MessageFileName::Make(c.subject, FixedTime()), c.name) << c.subject;
	// Builds 150 one-byte letters followed by 20 two-byte ones, 190 bytes in all; the loop fills
	// in the second byte of each pair.
	std::string longSubject(150, 'a');
	longSubject += std::string(40, '\xc3');
	for (size_t i = 150; i < longSubject.size(); i += 2)
		longSubject[i + 1] = '\xa9';  // é
	std::string name = MessageFileName::Make(string_slice(longSubject.c_str()), FixedTime());
	// Takes off the space and time stamp, leaving only the part that the length limit applies to.
	std::string subjectPart = name.substr(0, name.size() - std::string(" 2000.01.05.13.45.12").size());
	EXPECT_LE(subjectPart.size(), MessageFileName::longestSubject);
	// 150 is even and each é takes two bytes, so an odd length would mean that half a character
	// was kept. This reasoning needs longestSubject to be at least 150.
	EXPECT_EQ(subjectPart.size() % 2, 0u) << "cut at a character's edge";
}

TEST_F(MessageTest, AReceivedMessageIsNotWrittenBack)
{
	// The extra header and the signature are parts that a rewrite from the parsed tree could lose
	// or alter, so the file is compared whole afterwards.
	std::string text = "From: a@example.org\nX-Mailer: Kept 1.0\nSubject: S\n\nText\n\n-- \nSig\n";
	auto source = Received(text);
	EXPECT_FALSE(source->Save());
	ASSERT_EQ(alerts.alerts.size(), 1u);
	EXPECT_NE(alerts.alerts[0].text.find("received message"), std::string::npos) << alerts.alerts[0].text;
	EXPECT_EQ(files.Read("received.eml"), text);
}

TEST_F(MessageTest, OpeningAReceivedMessageMarksItRead)
{
	std::string path = Write("new.eml", "Subject: S\n\nText\n");
	// The length of 4 stores the terminating NUL along with "New".
	setxattr(path.c_str(), "user.MAIL:status", "New", 4, 0);
	MessageFileSource opened(string_slice(path.c_str()), false);
	// Constructing the source is enough to change the status. The stored value includes its NUL,
	// hence the length of 5, and Attribute keeps that byte for the comparison.
	EXPECT_EQ(Attribute(path, "MAIL:status"), std::string("Read", 5));
}

// Carets

namespace {

// Adds a headless platform and a director, so that a message can be laid out and typed into
// without a screen.
class MessageCaretTest : public MessageTest {
protected:
	// Members are initialised in the order they are declared, so platform is fully built before
	// Install receives its address.
	MessageCaretTest() : previous(Platform::Install(&platform)) {}
	~MessageCaretTest() override
	{
		// The director was made under the headless platform and has to go while that is still
		// installed. Left to the member destructors, it would be destroyed only after the previous
		// platform was back.
		director.reset();
		Platform::Install(previous);
	}
	// Must come before Type, which needs the director and the selection it sets up.
	void Show(MessageFileSource* source)
	{
		director = std::make_unique<RenderDirector>(source, 600);
		director->SetupDisplayNodes();
	}
	// Types at the caret that displaying the message has placed; no click comes first, so the
	// tests see the starting position. A failed ASSERT here leaves only this function, and the
	// calling test continues.
	void Type(const char* text)
	{
		ASSERT_NE(director->GetSelection(), nullptr);
		// Stays open until the function returns, so the key is handled within the cycle.
		DisplayDirector::RefreshCycle cycle(director.get());
		director->GetSelection()->AcceptKey(text, director.get());
	}

	HeadlessPlatform platform;
	Platform* previous;
	std::unique_ptr<RenderDirector> director;
};

}  // namespace

TEST_F(MessageCaretTest, ANewMessageStartsInItsEmptySubject)
{
	std::string path = Str(System::AppDirectory()) + "Prototype Documents/E-mail Message";
	MessageFileSource source(string_slice(path.c_str()), true);
	Show(&source);
	Type("H");
	// The title holds exactly the typed letter, so the caret was in the subject and the subject
	// was empty.
	EXPECT_EQ(Contents(Child(source.Head(), "title")), "H");
}

TEST_F(MessageCaretTest, AReplyStartsInTheEmptyParagraphAtItsEnd)
{
	auto received = Received("From: a@example.org\nSubject: Lunch\n\nAt noon?\n");
	MessageFileSource reply(received->BuildReply(false), true);
	Show(&reply);
	Type("Y");
	Element* body = Child(reply.GetDocument()->DocumentElement(), "body");
	EXPECT_EQ(XML(body->LastChild()), "<p>Y</p>");
	// The subject is already filled in and must not receive the typed letter.
	EXPECT_EQ(Contents(Child(reply.Head(), "title")), "Re: Lunch");
}

TEST_F(MessageCaretTest, AReceivedMessageGetsNoCaret)
{
	auto received = Received("From: a@example.org\nSubject: Lunch\n\nAt noon?\n");
	Show(received.get());
	// With no selection there is nowhere to type, so this test stops short of calling Type.
	EXPECT_EQ(director->GetSelection(), nullptr);
}

// The save is tried by a user who can reach the outbox but not write to it. Mode 0755 gives others
// reading and searching only, and it is set on each level from the home folder down because every
// directory on the path must be searchable.
TEST_F(MessageTest, AFirstSaveThatCannotBeWrittenLeavesTheMessageUnsaved)
{
	if (geteuid() != 0)
		GTEST_SKIP() << "needs root to act as another user";
	auto source = FromXML("<message><head><title>Locked</title></head><body/></message>");
	std::string folder = MailFolder();
	// The other user may look into the outbox but not write there.
	for (const char* below : {"", "/.local", "/.local/share", "/.local/share/tarnwick", "/.local/share/tarnwick/outbox",
	                          "/.local/share/tarnwick/outbox/mail"})
		chmod((folders.Home() + below).c_str(), 0755);
	// The callback only reports what happened, as a string, and the expectation is checked outside
	// it. The path is read after the exception, since a failed first save must not leave the
	// message with a file name.
	std::string result = RunAsOtherUser([&] {
		std::string raised = "nothing raised";
		try {
			source->Save();
		}
		catch (const DisplayableException&) {
			raised = "raised";
		}
		return raised + (source->Path().empty() ? ", unsaved" : ", saved as " + Str(source->Path()));
	});
	EXPECT_EQ(result, "raised, unsaved");
}
