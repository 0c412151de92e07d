/*
 * Checks the way of a message from a saved file to a mail or news server, along with the contacts,
 * account settings and header encoding it depends on. The fixture writes mail.conf, contact cards
 * and messages into the folders of a UserFolders object, and the tests then call System, which
 * reads them from there. Progress is followed through extended attributes on the saved message,
 * such as MAIL:status, and errors through the text of the exception thrown. The later tests run a
 * news or SMTP server, which must be running before its command is put into the configuration.
 */
#include "system/System.h"

#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/XMLParser.h"
#include "foundation/InternalException.h"
#include "foundation/OSException.h"
#include "system/MailAccount.h"
#include "system/MailFailure.h"
#include "system/TransportCommand.h"
#include "system/VCardContacts.h"
#include "system/WireMessage.h"
#include "tests/support/NewsServer.h"
#include "tests/support/RecordingAlerts.h"
#include "tests/support/SmtpServer.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserFolders.h"
#include "tests/support/MessageChecks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>
#include <sys/xattr.h>

namespace {

namespace fs = std::filesystem;

// Attributes are stored under the "user." namespace, which callers leave out of the name. Any
// error reads as "(none)", be it a missing attribute, a missing file or a value of more than 1024
// bytes. The string is built from the returned length, so zero bytes inside or at the end of the
// value are kept and compared.
std::string Attribute(const std::string& path, const std::string& name)
{
	char value[1024];
	ssize_t length = getxattr(path.c_str(), ("user." + name).c_str(), value, sizeof(value));
	return length < 0 ? std::string("(none)") : std::string(value, (size_t) length);
}

// A string attribute as written: with its terminating zero.
std::string Z(const std::string& text)
{
	// The zero is appended as a counted string, because appending the literal "\0" would stop at
	// its first byte and add nothing.
	return text + std::string(1, '\0');
}

// Each test gets a fresh fixture, so cards, accounts and messages of one test are not carried over
// in its members to the next.
class MailTest : public testing::Test {
protected:
	void WriteFile(const std::string& path, const std::string& text)
	{
		// An output stream creates the file but not its folders, and it would fail without a word
		// if they were missing.
		fs::create_directories(fs::path(path).parent_path());
		std::ofstream(path, std::ios::binary) << text;
	}
	// Writing truncates the file, so a second call within a test replaces the whole account
	// instead of adding to it.
	void Configure(const std::string& text) { WriteFile(folders.Folder().File(".config/tarnwick/mail.conf"), text); }
	void AddCard(const std::string& name, const std::string& card)
	{
		WriteFile(folders.Folder().File(".local/share/contacts/" + name), card);
	}
	// A saved outgoing message and its head.
	std::string Outgoing(const std::string& name, const std::string& text)
	{
		// The name is joined on without a separator, so the directory is expected to end in a
		// slash.
		std::string path = Str(System::OutgoingMailDirectory()) + name;
		WriteFile(path, text);
		return path;
	}
	Element* Head(const std::string& xml)
	{
		// The parser works on a slice over the text stored in heads. The element returned belongs
		// to document, so it is good only until the next call, which replaces that document.
		heads.push_back(xml);
		document.reset(XMLParser(string_slice(heads.back().c_str())).Parse());
		return document->DocumentElement()->GetElementByTagName("head");
	}
	// Turns the three exception types into plain text, so that a test can compare the message
	// whichever layer threw it. Other exceptions pass through and fail the test. A run that throws
	// nothing gives "(no failure)", which can be compared like any message.
	std::string Failure(const std::function<void()>& run)
	{
		try {
			run();
		}
		catch (const InternalException& error) {
			return Str(error.Description());
		}
		catch (const OSException& error) {
			return Str(error.GetDescription());
		}
		catch (const MailFailure& error) {
			return error.Text();
		}
		return "(no failure)";
	}

	UserFolders folders;
	// Members are destroyed in reverse order, so the document goes before the texts it was parsed
	// from, and the folders go last.
	std::vector<std::string> heads;
	std::unique_ptr<Document> document;
};

}  // namespace

// Recipients and contacts

TEST_F(MailTest, RecipientsAreAddressesOrNicknamesOfContacts)
{
	// The card lies in a subfolder of the contacts and spells its nickname in lower case, while
	// the lookups write BOBBY and Bobby. Both the search below the top folder and the matching
	// without regard to case are needed to find it.
	AddCard("friends/bob.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob\r\nNICKNAME:bobby\r\n"
	                           "EMAIL:bob@example.org\r\nEND:VCARD\r\n");
	// The empty entry between the two commas is skipped and is no error, and the display name is
	// dropped.
	EXPECT_EQ(Str(System::BuildRecipients("Ann <ann@example.org>, , BOBBY")), "ann@example.org, bob@example.org");
	const struct {
		const char* text;
		const char* address;
	} cases[] = {
		{"ann@example.org", "ann@example.org"},
		{"Ann Smith <ann@example.org>", "ann@example.org"},
		{"ann@example.org (Ann Smith)", "ann@example.org"},
		{"Bobby", "bob@example.org"},
		{"nobody", ""},
		{"-oQ/tmp/x@example.org", ""},
		{"", ""},
	};
	// Text that gives no usable address yields an empty string here. That includes an entry with
	// an @ that starts with a dash, since a command line would take it for an option.
	for (const auto& c : cases)
		EXPECT_EQ(Str(System::MakeRecipient(c.text)), c.address) << c.text;
	// One unknown name fails the whole list. Dropping it would send the message to fewer people
	// than the user wrote down.
	EXPECT_EQ(Failure([] { System::BuildRecipients("ann@example.org, stranger"); }),
	          "One of the recipients was invalid.");
}

TEST_F(MailTest, CardsAreReadWithFoldedLinesGroupsAndPreferredAddresses)
{
	// The first address of a card counts unless another is marked with pref or PREF=1. A line
	// break followed by a space is a fold, so "exam" and "ple.org" join to example.org. A group
	// prefix such as "item1." and a leading "mailto:" are removed, and a nickname may be one of a
	// comma-separated list. The search goes on to later cards in the same text.
	const struct {
		const char* card;
		const char* email;
	} cases[] = {
		{"BEGIN:VCARD\nNICKNAME:Al\nEMAIL:first@example.org\nEMAIL:second@example.org\nEND:VCARD\n",
	     "first@example.org"},
		{"BEGIN:VCARD\nNICKNAME:al\nEMAIL;TYPE=work:work@example.org\nEMAIL;TYPE=home,pref:home@example.org\n"
	     "END:VCARD\n",
	     "home@example.org"},
		{"BEGIN:VCARD\nVERSION:4.0\nNICKNAME:al\nEMAIL:a@example.org\nEMAIL;PREF=1:p@example.org\nEND:VCARD\n",
	     "p@example.org"},
		{"BEGIN:VCARD\nNICKNAME:Jim,AL\nitem1.EMAIL;type=INTERNET:grouped@exam\n ple.org\nEND:VCARD\n",
	     "grouped@example.org"},
		{"BEGIN:VCARD\nNICKNAME:Other\nEMAIL:o@example.org\nEND:VCARD\nBEGIN:VCARD\nNICKNAME:al\n"
	     "EMAIL:mailto:second-card@example.org\nEND:VCARD\n",
	     "second-card@example.org"},
		{"BEGIN:VCARD\nNICKNAME:Alan\nEMAIL:alan@example.org\nEND:VCARD\n", ""},
	};
	// The nickname is compared whole and without regard to case: "AL" finds "Al" and "al", but not
	// "Alan", which gives an empty address.
	for (const auto& c : cases)
		EXPECT_EQ(VCardContacts::EmailInCards(c.card, "AL"), c.email) << c.card;
}

// The account

TEST_F(MailTest, TheAccountIsReadFromMailConf)
{
	// Only the [Account] section counts, so the name under [Other] is passed over. Blanks around
	// keys and values are trimmed. Quotes in a command hold one argument together, so "/my dir/rc"
	// stays a single entry without its quotes.
	MailAccount account = MailAccount::Parse("# mine\n[Other]\nName=No\n[Account]\nName = Ada Lovelace \n"
	                                         "Address=ada@example.org\nSendCommand=msmtp -C \"/my dir/rc\" -t\n");
	EXPECT_EQ(account.fullName, "Ada Lovelace");
	EXPECT_EQ(account.address, "ada@example.org");
	EXPECT_EQ(account.sendCommand, (std::vector<std::string>{"msmtp", "-C", "/my dir/rc", "-t"}));
	// A command the file does not set falls back to its default, each one independently of the
	// other.
	EXPECT_EQ(account.postCommand, (std::vector<std::string>{"inews", "-h"}));
	EXPECT_EQ(MailAccount::Parse("[Account]\nAddress=a@b.org\n").sendCommand,
	          (std::vector<std::string>{"sendmail", "-t", "-oi"}));
}

TEST_F(MailTest, SendingWithoutAnAccountSaysWhatToWriteWhere)
{
	// No account has been configured at this point, so the failure comes from the missing
	// mail.conf.
	std::string path = Outgoing("Hi 2000", "Subject: Hi\nTo: a@example.org\n\nText\n");
	Element* head = Head("<message><head><title>Hi</title><to>a@example.org</to></head></message>");
	std::string text = Failure([&] { System::SendMailMessage(string_slice(path.c_str()), head); });
	// A position of 0 means the text starts with this sentence; the file and the key to write come
	// after it.
	EXPECT_EQ(text.find("You need to configure your email.\n"), 0u) << text;
	EXPECT_NE(text.find(folders.Folder().File(".config/tarnwick/mail.conf")), std::string::npos) << text;
	EXPECT_NE(text.find("Address="), std::string::npos) << text;
	// Without an account the message gets no status, so it is not left marked as waiting to be
	// sent.
	EXPECT_EQ(Attribute(path, "MAIL:status"), "(none)");
}

TEST_F(MailTest, AnInvalidRecipientFailsAfterFromAndToAreWritten)
{
	// The command fails if it is ever run, and would bring another error than the one expected
	// below.
	Configure("[Account]\nAddress=ada@example.org\nSendCommand=/bin/false\n");
	std::string path = Outgoing("Hi 2000", "Subject: Hi\n\nText\n");
	Element* head = Head("<message><head><title>Hi</title><to> a@example.org, stranger </to></head></message>");
	EXPECT_EQ(Failure([&] { System::SendMailMessage(string_slice(path.c_str()), head); }),
	          "One of the recipients was invalid.");
	EXPECT_EQ(Attribute(path, "MAIL:from"), Z("<ada@example.org>")) << "no full name: only the address";
	// The recipients are kept as the user typed them, with only the outer blanks removed. The
	// resolved list and the status come after the lookup that failed, so neither exists.
	EXPECT_EQ(Attribute(path, "MAIL:to"), Z("a@example.org, stranger"));
	EXPECT_EQ(Attribute(path, "MAIL:recipients"), "(none)");
	EXPECT_EQ(Attribute(path, "MAIL:status"), "(none)");
}

TEST_F(MailTest, AMessageWithoutRecipientsIsNotSent)
{
	Configure("[Account]\nName=Ada\nAddress=ada@example.org\nSendCommand=/bin/false\n");
	std::string path = Outgoing("Hi 2000", "Subject: Hi\n\nText\n");
	// A blank counts as no recipient at all, which has its own message, different from that for an
	// invalid one.
	Element* head = Head("<message><head><title>Hi</title><to> </to></head></message>");
	EXPECT_EQ(Failure([&] { System::SendMailMessage(string_slice(path.c_str()), head); }),
	          "Email message has no recipient.");
	// With a full name the sender is the quoted name followed by the address in angle brackets.
	EXPECT_EQ(Attribute(path, "MAIL:from"), Z("\"Ada\" <ada@example.org>"));
}

TEST_F(MailTest, MarkingReadChangesOnlyNewOrUnmarkedMessages)
{
	const struct {
		const char* status;  // null: none
		std::string after;
	} cases[] = {
		{"New", Z("Read")},
		{nullptr, Z("Read")},
		{"Pending", Z("Pending")},
		{"Sent", Z("Sent")},
	};
	for (const auto& c : cases) {
		std::string path = folders.Folder().File("message");
		WriteFile(path, "Subject: S\n\nText\n");
		// The same path is used in every pass. Rewriting a file keeps its extended attributes, so
		// the status of the previous pass would still be there for the case that wants none.
		removexattr(path.c_str(), "user.MAIL:status");
		if (c.status)
			System::WriteStringAttribute(string_slice(path.c_str()), "MAIL:status", c.status);
		System::MarkMailMessageRead(string_slice(path.c_str()));
		EXPECT_EQ(Attribute(path, "MAIL:status"), c.after) << (c.status ? c.status : "(none)");
	}
	EXPECT_EQ(Failure([&] { System::MarkMailMessageRead(string_slice(folders.Folder().File("gone").c_str())); }),
	          "Couldn't find the mail message");
}

// The message on the wire

TEST_F(MailTest, TheWireMessageHasOneLineFieldsAnRFC5322DateAndMIMEForUTF8)
{
	WireMessage wire;
	wire.from = "\"Zoë Ü\" <zoe@example.org>";
	wire.to = "a@example.org";
	// A line break copied into a header would start a new field, here a Bcc with a recipient of
	// its own. It has to become a space, so that the rest stays part of the subject.
	wire.subject = "Hi\nBcc: victim@example.org";
	wire.body = "Grüße\n";
	// This is 12:45:12 UTC on 1 January 2000. The local date is the first or second of January in
	// every time zone, so the year in the pattern below holds wherever the test runs.
	wire.date = 946730712;
	wire.messageID = "<1@example.org>";
	std::string text = wire.Text();
	// The cut keeps the line break of the last field, so each field can be searched for with its
	// ending.
	std::string headers = text.substr(0, text.find("\n\n") + 1);
	EXPECT_EQ(headers.find("\nBcc:"), std::string::npos) << headers;
	EXPECT_NE(headers.find("Subject: Hi Bcc: victim@example.org\n"), std::string::npos) << headers;
	// Only the display name is encoded. Its quotes go away with the encoding, and the address
	// stays as it is so that mail programs can read it.
	EXPECT_NE(headers.find("From: =?UTF-8?B?Wm/DqyDDnA==?= <zoe@example.org>\n"), std::string::npos) << headers;
	EXPECT_NE(headers.find("MIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
	                       "Content-Transfer-Encoding: 8bit\n"),
	          std::string::npos)
		<< headers;
	EXPECT_EQ(text.substr(text.find("\n\n") + 2), "Grüße\n");
	// Weekday, hour and offset depend on the local time zone, so only their form is checked.
	std::regex date("Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-3][0-9] "
	                "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) 2000 [0-2][0-9]:[0-5][0-9]:[0-5][0-9] "
	                "[+-][0-9]{4}\n");
	EXPECT_TRUE(std::regex_search(headers, date)) << headers;
	EXPECT_EQ(WireMessage::HeaderText("Éé"), "=?UTF-8?B?w4nDqQ==?=");

	WireMessage ascii;
	ascii.from = "<a@example.org>";
	ascii.subject = "Plain";
	ascii.body = "Plain\n";
	// Pure ASCII text with short lines needs no MIME fields.
	EXPECT_EQ(ascii.Text().find("MIME-Version"), std::string::npos);
	// No ID was set on this message, so one has to be generated.
	EXPECT_NE(ascii.Text().find("Message-ID: <"), std::string::npos);
}

TEST_F(MailTest, TheWireMessageThreadsWithMessageIDsAlone)
{
	WireMessage wire;
	wire.from = "<a@example.org>";
	wire.subject = "Re: S";
	wire.body = "Text\n";
	wire.inReplyTo = "<b@x> (Ann's message)";
	// Only well-formed IDs may survive. The line break and the Bcc text between them are dropped,
	// and "<bad id@x>" is left out because an ID holds no space. What remains is "<a@x> <b@x>".
	wire.references = "<a@x>\nBcc: victim@example.org <b@x> <bad id@x>";
	std::string text = wire.Text();
	std::string headers = text.substr(0, text.find("\n\n") + 1);
	EXPECT_NE(headers.find("\nIn-Reply-To: <b@x>\nReferences: <a@x> <b@x>\n"), std::string::npos) << headers;
	EXPECT_EQ(headers.find("Bcc"), std::string::npos) << headers;
	// Empty brackets and a bracket that is never closed are skipped as well.
	EXPECT_EQ(WireMessage::MessageIDs("junk <> <x@y> <z"), "<x@y>");
}

// What python's e-mail package reads in the message text.
std::string DecodedByPython(TempFolder& folder, const std::string& text)
{
	// The text goes through a file, which each call overwrites. The call below picks the overload
	// that takes only a path, so this does not call itself.
	folder.Write("wire.eml", text);
	return DecodedByPython(folder.File("wire.eml"));
}

// Measures lines without their line break. For "ab\nabcd" the first line gives 2; the second has
// no line break, so its end is set to the size of the text, giving 4. Empty text gives 0.
size_t LongestLine(const std::string& text)
{
	size_t longest = 0, start = 0;
	while (start < text.size()) {
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		longest = std::max(longest, end - start);
		start = end + 1;
	}
	return longest;
}

TEST_F(MailTest, AnyTextGoesOnTheWireInLinesAStandardReaderDecodes)
{
	// Numbering the words makes a lost, doubled or swapped one show up. Joined they are 269
	// characters, so the subject has to be folded over several lines.
	std::string words;
	for (int i = 0; i < 40; ++i)
		words += (i ? " " : "") + std::string("word") + std::to_string(i);
	// Longer than the 998 characters a mail line may have and without a space to break at, so only
	// an encoding can carry it.
	const std::string longWord(2000, 'x');
	// The body decides the encoding: short ASCII lines need none, short UTF-8 lines go as 8bit,
	// and a line over the limit needs quoted-printable whatever its characters. The last body also
	// has an equals sign, which that encoding must escape, and a blank before the line break,
	// which could get lost in transit if left bare.
	const struct {
		const char* what;
		std::string subject;
		std::string body;
		const char* encoding;  // of the body; empty: no MIME headers
	} cases[] = {
		{"a long ASCII subject", words, "Plain\n", ""},
		{"a long subject in UTF-8", "Gr\u00fc\u00dfe " + words, "Gr\u00fc\u00dfe\n", "8bit"},
		{"a word longer than a line", "Re: " + longWord, "Link: http://example.org/" + longWord + "\nEnd.\n",
	     "quoted-printable"},
		{"UTF-8 in a long line", "S", "\u00e9t\u00e9 " + longWord + " =x \n", "quoted-printable"},
	};
	TempFolder folder;
	for (const auto& c : cases) {
		SCOPED_TRACE(c.what);
		WireMessage wire;
		wire.from = "\"Zo\u00eb, \u00dc\" <zoe@example.org>";
		wire.to = "a@example.org";
		wire.subject = c.subject;
		wire.body = c.body;
		wire.messageID = "<1@example.org>";
		std::string text = wire.Text();
		std::string headers = text.substr(0, text.find("\n\n") + 1);
		// Mail standards advise at most 78 characters a line and allow at most 998. The headers
		// are held to the stricter limit, the whole text to the other.
		EXPECT_LE(LongestLine(headers), 78u) << headers;
		EXPECT_LE(LongestLine(text), 998u);
		std::string python = DecodedByPython(folder, text);
		// Folding and encoding must leave no trace: the decoded subject is the original on a
		// single line.
		EXPECT_NE(python.find("Subject: " + c.subject + "\n"), std::string::npos) << python.substr(0, 400);
		EXPECT_NE(python.find("Transfer-Encoding: " + std::string(*c.encoding ? c.encoding : "None") + "\n"),
		          std::string::npos)
			<< python.substr(0, 400);
		size_t at = python.find("Body:\n");
		// Stop here if the marker is missing, as the position is used to cut out the body. The 6
		// below is the length of "Body:" and its line break.
		ASSERT_NE(at, std::string::npos) << python;
		EXPECT_EQ(python.substr(at + 6), c.body);
	}
	// The display name is one encoded word: its comma separates nothing.
	WireMessage named;
	named.from = "\"Zo\u00eb, \u00dc\" <zoe@example.org>";
	named.subject = "S";
	named.body = "B\n";
	std::string python = DecodedByPython(folder, named.Text());
	EXPECT_NE(python.find("From: \"Zo\u00eb, \u00dc\" <zoe@example.org>\n"), std::string::npos) << python;
}

// The transports

TEST_F(MailTest, ATransportGetsItsArgumentsAsTheyAreAndItsFailureIsTold)
{
	std::string out = folders.Folder().File("out");
	// The program tee writes its input to the file its argument names, so the name of the file
	// that appears shows what argument arrived.
	TransportCommand copy({"/usr/bin/tee", out + " $(touch injected)"});
	ASSERT_TRUE(copy.Run("the text\n")) << copy.ErrorText();
	EXPECT_TRUE(fs::exists(out + " $(touch injected)")) << "one argument, no shell";
	// A shell would have run the touch command and left this file in the working directory.
	EXPECT_FALSE(fs::exists("injected"));
	// The complaint of ls about the missing file has to come back through ErrorText.
	TransportCommand failing({"/bin/ls", folders.Folder().File("missing")});
	EXPECT_FALSE(failing.Run("x"));
	EXPECT_NE(failing.ErrorText().find("No such file"), std::string::npos) << failing.ErrorText();
	// sendmail lives in /usr/sbin, which a user's PATH may leave out.
	folders.Set("PATH", "/usr/bin:/bin");
	// The program nologin lies in an sbin folder on usual systems, prints that the account is not
	// available and fails. Its words show that it was found and run although PATH does not lead to
	// it.
	TransportCommand system({"nologin"});
	EXPECT_FALSE(system.Run("x"));
	EXPECT_NE(system.ErrorText().find("not available"), std::string::npos) << system.ErrorText();
	// A program that cannot be started is told like one that failed, and the text names it.
	TransportCommand absent({"no-such-transport-program"});
	EXPECT_FALSE(absent.Run("x"));
	EXPECT_NE(absent.ErrorText().find("no-such-transport-program"), std::string::npos) << absent.ErrorText();
}

TEST_F(MailTest, AnArticleIsHandedToThePostingCommandOnItsInput)
{
	std::string posted = folders.Folder().File("posted");
	// The path is quoted so that it stays one argument even if the temporary folder has a blank in
	// its name.
	Configure("[Account]\nName=Ada\nAddress=ada@example.org\nPostCommand=/usr/bin/tee \"" + posted + "\"\n");
	std::string path = folders.Folder().File("article");
	// The article has no From field; the sender checked below comes from the account.
	WriteFile(path, "Subject: Hi\nNewsgroups: comp.misc\nReferences: <a@b>\n\nText\n");
	System::PostNewsMessage(string_slice(path.c_str()));
	std::ifstream in(posted);
	std::stringstream text;
	text << in.rdbuf();
	EXPECT_NE(text.str().find("Newsgroups: comp.misc\n"), std::string::npos) << text.str();
	EXPECT_NE(text.str().find("References: <a@b>\n"), std::string::npos) << text.str();
	EXPECT_NE(text.str().find("From: \"Ada\" <ada@example.org>\n"), std::string::npos) << text.str();
	// From the first blank line on, the output must match to the last byte, with nothing added
	// after the body.
	EXPECT_EQ(text.str().substr(text.str().find("\n\n")), "\n\nText\n");

	// The new account is used by the next post in the same process. It has no address, yet the
	// command is run, as its own error text shows.
	Configure("[Account]\nPostCommand=/bin/ls /no/such/server\n");
	std::string failure = Failure([&] { System::PostNewsMessage(string_slice(path.c_str())); });
	EXPECT_EQ(failure.find("Couldn't post the news article.\n\n"), 0u) << failure;
	EXPECT_NE(failure.find("No such file"), std::string::npos) << failure;
}

TEST_F(MailTest, AnArticlePostedThroughInewsIsReadBackFromARealNewsServer)
{
	NewsServer server({"tarnwick.test", "tarnwick.other"});
	std::string problem;
	ASSERT_TRUE(server.Running(&problem)) << problem;
	// The inews program finds its server through the configuration named by this variable, so it
	// must be set before posting.
	folders.Set("INNCONF", server.ConfigFile());
	Configure("[Account]\nName=Ada Lovelace\nAddress=ada@example.org\nPostCommand=" + server.PostCommand() + "\n");
	std::string path = folders.Folder().File("article");
	// The groups are written with a blank after the comma, which the posted header must not have.
	// A line with a single dot ends an article in the news protocol, so such lines must be escaped
	// on the way and come back unchanged.
	WriteFile(path, "Subject: Grüße aus Köln\nNewsgroups: tarnwick.test, tarnwick.other\n"
	                "References: <1@example.org> <2@example.org>\nDate: x\n\n"
	                "Hällo, Welt.\n\n> Zitat\n.\n.. zwei Punkte\n");
	System::PostNewsMessage(string_slice(path.c_str()));

	std::vector<std::string> articles = server.Articles("tarnwick.test", 1);
	ASSERT_EQ(articles.size(), 1u);
	const std::string& article = articles[0];
	EXPECT_EQ(ArticleHeader(article, "Newsgroups"), "tarnwick.test,tarnwick.other") << article;
	EXPECT_EQ(ArticleHeader(article, "Subject"), "=?UTF-8?B?R3LDvMOfZSBhdXMgS8O2bG4=?=") << article;
	EXPECT_EQ(ArticleHeader(article, "From"), "\"Ada Lovelace\" <ada@example.org>") << article;
	EXPECT_EQ(ArticleHeader(article, "References"), "<1@example.org> <2@example.org>") << article;
	EXPECT_EQ(ArticleHeader(article, "Content-Type"), "text/plain; charset=UTF-8") << article;
	// The ID must end in the domain of the account's address. "@example.org>" has 13 characters,
	// so it has to be found exactly 13 before the end.
	EXPECT_EQ(ArticleHeader(article, "Message-ID").find("@example.org>"),
	          ArticleHeader(article, "Message-ID").size() - 13)
		<< article;
	EXPECT_EQ(article.substr(article.find("\n\n")), "\n\nHällo, Welt.\n\n> Zitat\n.\n.. zwei Punkte\n")
		<< "the body, lines of dots and all";
	std::vector<std::string> crossposted = server.Articles("tarnwick.other", 1);
	ASSERT_EQ(crossposted.size(), 1u);
	// Both groups hold one and the same article, Message-ID included, and not two separate posts.
	EXPECT_EQ(crossposted[0], article);
}

TEST_F(MailTest, AnArticleTheServerRefusesFailsWithInewsOwnWords)
{
	NewsServer server({"tarnwick.test"});
	std::string problem;
	ASSERT_TRUE(server.Running(&problem)) << problem;
	folders.Set("INNCONF", server.ConfigFile());
	Configure("[Account]\nAddress=ada@example.org\nPostCommand=" + server.PostCommand() + "\n");
	std::string path = folders.Folder().File("article");
	// The server carries only tarnwick.test, so this group is unknown to it.
	WriteFile(path, "Subject: Lost\nNewsgroups: no.such.group\n\nText\n");
	std::string failure = Failure([&] { System::PostNewsMessage(string_slice(path.c_str())); });
	EXPECT_EQ(failure.find("Couldn't post the news article.\n\n"), 0u) << failure;
	EXPECT_NE(failure.find("no.such.group"), std::string::npos) << failure;
	// Waiting for an article that must not come takes a limit of its own.
	EXPECT_TRUE(server.Articles("tarnwick.test", 1, 300).empty());
	EXPECT_FALSE(fs::exists(folders.Folder().File("dead.article"))) << "refused, not kept aside as sent";
}

TEST_F(MailTest, QueuedMailGoesThroughARealSMTPServer)
{
	SmtpServer server;
	std::string problem;
	ASSERT_TRUE(server.Running(&problem)) << problem;
	Configure("[Account]\nName=Ada Lovelace\nAddress=ada@example.org\nSendCommand=" + server.SendCommand() + "\n");
	std::string saved = "Subject: Grüße\nTo: Bob <bob@example.org>\nDate: x\n\nHällo Bob.\n";
	std::string path = Outgoing("Grüße 2000", saved);
	// The brackets are escaped because the head is parsed as XML. It also names carol, whom the
	// saved text does not, so the envelope below shows that recipients are taken from the head.
	Element* head = Head("<message><head><title>Grüße</title><to>Bob &lt;bob@example.org&gt;, carol@example.org</to>"
	                     "</head></message>");
	System::SendMailMessage(string_slice(path.c_str()), head);
	std::vector<SmtpServer::Received> received = server.WaitForMessages(1);
	ASSERT_EQ(received.size(), 1u);
	EXPECT_EQ(received[0].envelopeTo, (std::vector<std::string>{"bob@example.org", "carol@example.org"}));
	const std::string& text = received[0].text;
	EXPECT_NE(text.find("From: \"Ada Lovelace\" <ada@example.org>\r\n"), std::string::npos) << text;
	// The header lists the resolved addresses, without the name that stood before Bob's.
	EXPECT_NE(text.find("To: bob@example.org, carol@example.org\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("Subject: =?UTF-8?B?R3LDvMOfZQ==?=\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("Content-Type: text/plain; charset=UTF-8\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("Message-ID: <"), std::string::npos) << text;
	// Lines end in a carriage return and line feed because that is how SMTP transmits them.
	EXPECT_NE(text.find("\r\n\r\nHällo Bob.\r\n"), std::string::npos) << text;
	EXPECT_EQ(Attribute(path, "MAIL:status"), Z("Sent"));
	// The attribute keeps the subject as readable UTF-8; encoding is for the wire alone.
	EXPECT_EQ(Attribute(path, "MAIL:subject"), Z("Grüße"));
	std::ifstream in(path, std::ios::binary);
	std::stringstream kept;
	kept << in.rdbuf();
	EXPECT_EQ(kept.str(), saved) << "the saved file is left as it was";
}

TEST_F(MailTest, ARefusedMessageStaysPendingAndTheServersWordsAreShown)
{
	SmtpServer server;
	std::string problem;
	ASSERT_TRUE(server.Running(&problem)) << problem;
	Configure("[Account]\nAddress=ada@example.org\nSendCommand=" + server.SendCommand() + "\n");
	std::string path = Outgoing("Hi 2000", "Subject: Hi\nTo: reject@example.org\n\nText\n");
	Element* head = Head("<message><head><title>Hi</title><to>reject@example.org</to></head></message>");
	std::string failure = Failure([&] { System::SendMailMessage(string_slice(path.c_str()), head); });
	// The message is named after its file, "Hi 2000", and not after its subject "Hi".
	EXPECT_EQ(failure.find("Couldn't send the email \u201cHi 2000\u201d.\n\n"), 0u) << failure;
	EXPECT_NE(failure.find("No such user"), std::string::npos) << failure;
	// A refusal leaves the message in the queue, so a later run can try it again.
	EXPECT_EQ(Attribute(path, "MAIL:status"), Z("Pending"));
	EXPECT_TRUE(server.WaitForMessages(1, 300).empty());

	// Once the address is mended the queue takes it along with the next one.
	System::WriteStringAttribute(string_slice(path.c_str()), "MAIL:recipients", "fixed@example.org");
	System::SendQueuedMail();
	ASSERT_EQ(server.WaitForMessages(1).size(), 1u);
	EXPECT_EQ(Attribute(path, "MAIL:status"), Z("Sent"));
}

TEST_F(MailTest, AnOlderMessageStuckInTheQueueDoesNotFailTheNewOne)
{
	SmtpServer server;
	std::string problem;
	ASSERT_TRUE(server.Running(&problem)) << problem;
	Configure("[Account]\nAddress=ada@example.org\nSendCommand=" + server.SendCommand() + "\n");
	std::string stuck = Outgoing("Old 1999", "Subject: Old\n\nText\n");
	// Status and recipients are set by hand to put the message into the state a refused attempt
	// leaves behind.
	System::WriteStringAttribute(string_slice(stuck.c_str()), "MAIL:status", "Pending");
	System::WriteStringAttribute(string_slice(stuck.c_str()), "MAIL:recipients", "reject@example.org");
	std::string path = Outgoing("New 2000", "Subject: New\n\nText\n");
	Element* head = Head("<message><head><title>New</title><to>bob@example.org</to></head></message>");
	// Has to exist before sending, so that the alert about the old message is recorded.
	RecordingAlerts alerts;
	// Sending one message runs the whole queue. Only the failure of the message being sent is
	// thrown to the caller; that of an older one is shown as an alert.
	EXPECT_EQ(Failure([&] { System::SendMailMessage(string_slice(path.c_str()), head); }), "(no failure)");
	EXPECT_EQ(Attribute(path, "MAIL:status"), Z("Sent"));
	EXPECT_EQ(Attribute(stuck, "MAIL:status"), Z("Pending"));
	ASSERT_EQ(alerts.alerts.size(), 1u);
	EXPECT_EQ(alerts.alerts[0].text.find("Couldn't send the email \u201cOld 1999\u201d."), 0u) << alerts.alerts[0].text;
	// Only the new message arrived, as the old one was refused again.
	EXPECT_EQ(server.WaitForMessages(1).size(), 1u);
}
