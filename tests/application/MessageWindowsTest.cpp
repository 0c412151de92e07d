/*
 * Drives the mail and news commands through the program's windows: replying, composing, sending,
 * posting, trashing and closing. A test that sends writes its configuration first, opens a file,
 * gives key presses and clicks to the window, and then waits for the result. What arrived is
 * checked on the receiving side, and the copy in the outgoing folder is compared with what was
 * typed or with the window's title. IsSent and AlertTexts tell the outcomes apart: a message
 * marked as sent, or an alert with the message still unsent and its window open.
 */
#include "app/TarnwickApp.h"

#include "app/Keys.h"
#include "app/Platform.h"
#include "app/TarnwickWind.h"
#include "app/WindowDirector.h"
#include "platform/HeadlessPlatform.h"
#include "sources/DocumentSource.h"
#include "sources/MessageFileSource.h"
#include "system/System.h"
#include "tests/support/AppFixture.h"
#include "tests/support/NewsServer.h"
#include "tests/support/SmtpServer.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/UserFolders.h"
#include "tests/support/MessageChecks.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/xattr.h>
#include <thread>
#include <vector>

// Mail written in the program's windows, on the headless window system, and
// sent through msmtp to a real SMTP server on loopback.

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Reads one extended attribute, adding the user. prefix that Linux uses for ordinary attributes.
// The value comes back in its full length, a terminating zero included if one was stored. A
// missing attribute, an unsupported file system and a value over 512 bytes all answer (none).
std::string Attribute(const std::string& path, const std::string& name)
{
	char value[512];
	ssize_t length = getxattr(path.c_str(), ("user." + name).c_str(), value, sizeof(value));
	return length < 0 ? std::string("(none)") : std::string(value, (size_t) length);
}

// Adds the account files, the outgoing folders and the reply steps that the tests share. Nothing
// is configured by itself: a test that writes no mail.conf has no way to send, which
// AFailedSendKeepsTheMessageAndItsWindowUnsent relies on.
class MessageWindowsTest : public AppFixture {
protected:
	void Configure(const std::string& command)
	{
		fs::create_directories(folders.Folder().File(".config/tarnwick"));
		// The stream is a temporary, closed at the end of the statement, so the file is complete
		// when the function returns. It replaces an earlier mail.conf, so the last configuration
		// wins.
		std::ofstream(folders.Folder().File(".config/tarnwick/mail.conf"))
			<< "[Account]\nName=Dave Brown\nAddress=dave@example.net\nSendCommand=" << command << "\n";
	}
	// Posting through inews to the given server.
	void ConfigureNews(const NewsServer& server)
	{
		// inews finds its configuration through INNCONF, so this has to be set before a post
		// starts it.
		folders.Set("INNCONF", server.ConfigFile());
		fs::create_directories(folders.Folder().File(".config/tarnwick"));
		std::ofstream(folders.Folder().File(".config/tarnwick/mail.conf"))
			<< "[Account]\nName=Dave Brown\nAddress=dave@example.net\nPostCommand=" << server.PostCommand() << "\n";
	}
	// Replies to the message in its window, types the body and sends the
	// reply with Ctrl+Return; answers the reply's window (null when none
	// opened).
	static TarnwickWind* SendReply(TarnwickWind* original, const std::string& body)
	{
		// The new window is found by the title Reply, which it has only until the message is saved
		// and the window takes the file's name. New messages start with the same title, so two
		// unsaved ones couldn't be told apart. Nothing here waits for the sending: callers wait
		// for IsSent or an alert.
		Key(original, "r", Keys::commandModifier);
		TarnwickWind* reply = WindowTitled("Reply");
		if (!reply)
			return nullptr;
		Type(reply, body);
		Key(reply, "\n", Keys::commandModifier);
		return reply;
	}
	// What the window's message source says, read on its own lock.
	bool IsSent(TarnwickWind* window)
	{
		// The lock has to be released before returning, or the window would stay blocked between
		// WaitFor's calls.
		window->Lock();
		bool sent = window->GetDirector()->GetDocSource()->IsSent();
		window->Unlock();
		return sent;
	}
	// The test server has started; a failure says why not.
	template <class Server>
	static testing::AssertionResult Runs(const Server& server)
	{
		std::string problem;
		if (server.Running(&problem))
			return testing::AssertionSuccess();
		return testing::AssertionFailure() << problem;
	}
	// A second document, which keeps the program running when a
	// message's window closes.
	static constexpr const char* keepsRunning = "<doc><p>keeps the program running</p></doc>";
	std::string KeepsRunning()
	{
		files.Write("other.xml", keepsRunning);
		return files.File("other.xml");
	}
	// The messages saved in the outgoing mail or news folder.
	static std::vector<fs::path> Outbox() { return FilesIn(Str(System::OutgoingMailDirectory())); }
	static std::vector<fs::path> NewsOutbox() { return FilesIn(Str(System::OutgoingNewsDirectory())); }
	static std::vector<fs::path> FilesIn(const std::string& folder)
	{
		// The order of a directory listing isn't fixed, so an index means something only when
		// there is a single file. A missing folder throws, which fails the test.
		std::vector<fs::path> saved;
		for (const auto& entry : fs::directory_iterator(folder))
			saved.push_back(entry.path());
		return saved;
	}
};

// A message made to exercise quoting: its body is one line too long to be quoted unbroken, and the
// signature after the line of two dashes and a blank must not be quoted.
const char* const received =
	"From: Carol Reyes <carol@example.org>\n"
	"To: Dave Brown <dave@example.net>\n"
	"Subject: Lunch on Friday\n"
	"Message-ID: <1@example.org>\n"
	"\n"
	"Shall we meet at the new place by the river, the one with the long tables and the garden, at noon?\n"
	"\n"
	"-- \n"
	"Carol\n";

}  // namespace

TEST_F(MessageWindowsTest, AReplyTypedInItsWindowIsSentWithCtrlReturn)
{
	SmtpServer server;
	ASSERT_TRUE(Runs(server));
	Configure(server.SendCommand());
	TarnwickWind* message = OpenFile("lunch.eml", received, "text/x-email");
	ASSERT_NE(message, nullptr);
	TarnwickWind* reply = SendReply(message, "Noon is fine.");
	ASSERT_NE(reply, nullptr);
	ASSERT_TRUE(WaitFor([&] { return IsSent(reply); })) << testing::PrintToString(AlertTexts());

	std::vector<SmtpServer::Received> mail = server.WaitForMessages(1);
	ASSERT_EQ(mail.size(), 1u);
	EXPECT_EQ(mail[0].envelopeTo, (std::vector<std::string>{"carol@example.org"}));
	const std::string& text = mail[0].text;
	EXPECT_NE(text.find("From: \"Dave Brown\" <dave@example.net>\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("To: carol@example.org\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("Subject: Re: Lunch on Friday\r\n"), std::string::npos) << text;
	// The quoted line breaks after 68 characters, the mark and its blank included: the next word,
	// tables, would make it 75. The attribution stands above the quotation, and the typed text
	// follows below an empty line.
	EXPECT_NE(text.find("\r\n\r\nCarol Reyes <carol@example.org> wrote:\r\n"
	                    "> Shall we meet at the new place by the river, the one with the long\r\n"
	                    "> tables and the garden, at noon?\r\n\r\nNoon is fine.\r\n"),
	          std::string::npos)
		<< text;
	// Only the signature has Carol at the end of a line; the attribution goes on with the surname,
	// so it can't match.
	EXPECT_EQ(text.find("Carol\r\n"), std::string::npos) << "the signature is left out";
	std::vector<fs::path> saved = Outbox();
	ASSERT_EQ(saved.size(), 1u);
	// The length 5 counts the terminating zero, which is stored as part of the attribute; the
	// plain literal would give four characters and compare as different.
	EXPECT_EQ(Attribute(saved[0].string(), "MAIL:status"), std::string("Sent", 5));
	EXPECT_EQ(reply->Title(), saved[0].filename().string());
	EXPECT_TRUE(AlertTexts().empty()) << testing::PrintToString(AlertTexts());
}

TEST_F(MessageWindowsTest, ANewMessageFromTheMenuCarriesUTF8)
{
	SmtpServer server;
	ASSERT_TRUE(Runs(server));
	Configure(server.SendCommand());
	TarnwickWind* message = OpenFile("lunch.eml", received, "text/x-email");
	ASSERT_NE(message, nullptr);
	// A new message opens under the same title as a reply, so it is looked up as Reply.
	Key(message, "m", Keys::commandModifier);
	TarnwickWind* composed = WindowTitled("Reply");
	ASSERT_NE(composed, nullptr);
	// The caret starts in the subject; the To line and the body are
	// clicked into, 94 and 124 pixels down the view.
	Type(composed, "Grüße aus Köln");
	Click(composed, BPoint(110, 94));
	Type(composed, "zoe@example.org");
	Click(composed, BPoint(110, 124));
	Type(composed, "Schöne Grüße, Dave");
	Key(composed, "\n", Keys::commandModifier);
	ASSERT_TRUE(WaitFor([&] { return IsSent(composed); })) << testing::PrintToString(AlertTexts());
	std::vector<SmtpServer::Received> mail = server.WaitForMessages(1);
	ASSERT_EQ(mail.size(), 1u);
	const std::string& text = mail[0].text;
	// The subject isn't ASCII, so it travels in the header as an encoded word, while the body goes
	// out as plain UTF-8 with its charset declared.
	EXPECT_NE(text.find("Subject: =?UTF-8?B?R3LDvMOfZSBhdXMgS8O2bG4=?=\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("Content-Type: text/plain; charset=UTF-8\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("To: zoe@example.org\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("\r\n\r\nSchöne Grüße, Dave\r\n"), std::string::npos) << text;
	EXPECT_EQ(Outbox()[0].filename().string().find("Grüße aus Köln "), 0u);
}

TEST_F(MessageWindowsTest, AFailedSendKeepsTheMessageAndItsWindowUnsent)
{
	// There is no Configure call before this: without an account the send has to fail.
	TarnwickWind* message = OpenFile("lunch.eml", received, "text/x-email");
	ASSERT_NE(message, nullptr);
	TarnwickWind* reply = SendReply(message, "Noon is fine.");
	ASSERT_NE(reply, nullptr);
	// The alert is the sign that the attempt is over, as IsSent is false before and after it.
	ASSERT_TRUE(platform.Alerts().WaitForAlerts(1, 10000));
	std::vector<std::string> texts = AlertTexts();
	EXPECT_EQ(texts[0].find("You need to configure your email."), 0u) << texts[0];
	EXPECT_FALSE(IsSent(reply));
	// The message is in the outgoing folder although it was never sent, so what was typed isn't
	// lost.
	std::vector<fs::path> saved = Outbox();
	ASSERT_EQ(saved.size(), 1u);
	EXPECT_EQ(reply->Title(), saved[0].filename().string()) << "saved, and still open";
	std::string text = ReadWhole(saved[0].string());
	EXPECT_NE(text.find("Noon is fine."), std::string::npos);
}

TEST_F(MessageWindowsTest, TrashClosesTheWindowAndMovesTheFileToTheTrash)
{
	TarnwickWind* message = OpenFile("lunch.eml", received, "", {KeepsRunning()});
	ASSERT_NE(message, nullptr);
	Key(message, "d", Keys::commandModifier);
	// Once the window is gone the files are looked at without further waiting, so the move to the
	// trash must be complete by then.
	ASSERT_TRUE(WaitFor([&] { return !IsOpen("lunch.eml"); }));
	EXPECT_FALSE(fs::exists(files.File("lunch.eml")));
	std::string trashed = folders.Folder().File(".local/share/Trash/files/lunch.eml");
	ASSERT_TRUE(fs::exists(trashed));
	std::string text = ReadWhole(trashed);
	EXPECT_EQ(text, received);
	EXPECT_TRUE(AlertTexts().empty()) << testing::PrintToString(AlertTexts());
}

TEST_F(MessageWindowsTest, TheSpaceBarAtTheEndOfAReceivedMessageClosesIt)
{
	TarnwickWind* message = OpenFile("lunch.eml", received, "", {KeepsRunning()});
	ASSERT_NE(message, nullptr);
	TarnwickWind* other = WindowTitled("other.xml");
	ASSERT_NE(other, nullptr);
	// An XML document is only scrolled; the message, shorter than its
	// window, is at its end at once.
	Key(other, " ", 0);
	EXPECT_TRUE(IsOpen("other.xml"));
	Key(message, " ", 0);
	EXPECT_TRUE(WaitFor([&] { return !IsOpen("lunch.eml"); }));
	EXPECT_TRUE(fs::exists(files.File("lunch.eml")));
}

TEST_F(MessageWindowsTest, AFollowUpToAnArticleIsPostedToItsGroups)
{
	std::string posted = folders.Folder().File("posted");
	fs::create_directories(folders.Folder().File(".config/tarnwick"));
	// A posting command that keeps what it is given: the article on its
	// standard input, as inews takes it.
	std::ofstream(folders.Folder().File(".config/tarnwick/mail.conf"))
		<< "[Account]\nName=Dave Brown\nAddress=dave@example.net\nPostCommand=/usr/bin/tee \"" << posted << "\"\n";
	TarnwickWind* article = OpenFile("article.txt",
	                                 "From: Carol Reyes <carol@example.org>\nNewsgroups: comp.misc\n"
	                                 "Subject: Rivers\nMessage-ID: <2@example.org>\nReferences: <1@example.org>\n\n"
	                                 "Which river is the longest?\n",
	                                 "text/x-news");
	ASSERT_NE(article, nullptr);
	TarnwickWind* followUp = SendReply(article, "The Nile.");
	ASSERT_NE(followUp, nullptr);
	ASSERT_TRUE(WaitFor([&] { return IsSent(followUp); })) << testing::PrintToString(AlertTexts());
	// The article has bare line feeds here, as it is handed to the command; the carriage returns
	// in the mail tests are in what the SMTP server received.
	std::string text = ReadWhole(posted);
	EXPECT_NE(text.find("Newsgroups: comp.misc\n"), std::string::npos) << text;
	EXPECT_NE(text.find("Subject: Re: Rivers\n"), std::string::npos) << text;
	// The new References header is the article's own list followed by its Message-ID: 1, then 2.
	EXPECT_NE(text.find("References: <1@example.org> <2@example.org>\n"), std::string::npos) << text;
	EXPECT_NE(text.find("> Which river is the longest?\n\nThe Nile.\n"), std::string::npos) << text;
	std::vector<fs::path> saved;
	for (const auto& entry : fs::directory_iterator(Str(System::OutgoingNewsDirectory())))
		saved.push_back(entry.path());
	ASSERT_EQ(saved.size(), 1u);
	EXPECT_EQ(followUp->Title(), saved[0].filename().string());
}

TEST_F(MessageWindowsTest, ANewsArticleFromItsPrototypeIsPostedToARealNewsServer)
{
	NewsServer server({"tarnwick.test"});
	ASSERT_TRUE(Runs(server));
	ConfigureNews(server);
	TarnwickWind* other = OpenFile("other.xml", keepsRunning);
	ASSERT_NE(other, nullptr);
	Command(other, "app.NewMessage(News Article)");
	TarnwickWind* composed = WindowTitled("Reply");
	ASSERT_NE(composed, nullptr);
	// The caret starts in the subject; the Newsgroups line and the body
	// are clicked into, 94 and 124 pixels down the view.
	Type(composed, "Grüße aus Köln");
	Click(composed, BPoint(110, 94));
	Type(composed, "tarnwick.test");
	Click(composed, BPoint(110, 124));
	Type(composed, "Schöne Grüße — Dave");
	Key(composed, "\n", Keys::commandModifier);
	ASSERT_TRUE(WaitFor([&] { return IsSent(composed); })) << testing::PrintToString(AlertTexts());

	std::vector<std::string> articles = server.Articles("tarnwick.test", 1);
	ASSERT_EQ(articles.size(), 1u);
	const std::string& article = articles[0];
	EXPECT_EQ(ArticleHeader(article, "Newsgroups"), "tarnwick.test") << article;
	EXPECT_EQ(ArticleHeader(article, "Subject"), "=?UTF-8?B?R3LDvMOfZSBhdXMgS8O2bG4=?=") << article;
	EXPECT_EQ(ArticleHeader(article, "From"), "\"Dave Brown\" <dave@example.net>") << article;
	// An article that answers nothing has no References header, which ArticleHeader gives as
	// (none).
	EXPECT_EQ(ArticleHeader(article, "References"), "(none)") << article;
	// The first empty line ends the header, so this compares the whole body, not just a part of
	// it. Without an empty line substr would throw and the test would fail.
	EXPECT_EQ(article.substr(article.find("\n\n")), "\n\nSchöne Grüße — Dave\n") << article;
	std::vector<fs::path> saved = NewsOutbox();
	ASSERT_EQ(saved.size(), 1u);
	EXPECT_EQ(saved[0].filename().string().find("Grüße aus Köln "), 0u);
	EXPECT_EQ(composed->Title(), saved[0].filename().string());
	EXPECT_TRUE(AlertTexts().empty()) << testing::PrintToString(AlertTexts());
}

TEST_F(MessageWindowsTest, AFollowUpPostedToARealNewsServerCarriesItsReferences)
{
	NewsServer server({"tarnwick.test"});
	ASSERT_TRUE(Runs(server));
	ConfigureNews(server);
	TarnwickWind* original = OpenFile("article.txt",
	                                  "From: Carol Reyes <carol@example.org>\nNewsgroups: tarnwick.test\n"
	                                  "Subject: Flüsse\nMessage-ID: <2@example.org>\nReferences: <1@example.org>\n\n"
	                                  "Welcher Fluss ist der längste?\n",
	                                  "text/x-news");
	ASSERT_NE(original, nullptr);
	TarnwickWind* followUp = SendReply(original, "Der Nil, knapp vor dem Amazonas.");
	ASSERT_NE(followUp, nullptr);
	ASSERT_TRUE(WaitFor([&] { return IsSent(followUp); })) << testing::PrintToString(AlertTexts());

	std::vector<std::string> articles = server.Articles("tarnwick.test", 1);
	ASSERT_EQ(articles.size(), 1u);
	const std::string& article = articles[0];
	EXPECT_EQ(ArticleHeader(article, "Newsgroups"), "tarnwick.test") << article;
	// The whole subject is one encoded word, so no plain Re: stands before it.
	EXPECT_EQ(ArticleHeader(article, "Subject"), "=?UTF-8?B?UmU6IEZsw7xzc2U=?=") << article;
	EXPECT_EQ(ArticleHeader(article, "From"), "\"Dave Brown\" <dave@example.net>") << article;
	EXPECT_EQ(ArticleHeader(article, "References"), "<1@example.org> <2@example.org>") << article;
	// At 32 characters with its mark, the original stays on one quoted line, unlike the long one
	// in the mail test.
	EXPECT_EQ(article.substr(article.find("\n\n")),
	          "\n\nCarol Reyes <carol@example.org> wrote:\n> Welcher Fluss ist der längste?\n\n"
	          "Der Nil, knapp vor dem Amazonas.\n")
		<< article;
	std::vector<fs::path> saved = NewsOutbox();
	ASSERT_EQ(saved.size(), 1u);
	EXPECT_EQ(followUp->Title(), saved[0].filename().string());
}

TEST_F(MessageWindowsTest, APostTheServerRefusesStaysSavedOpenAndUnsentWithInewsOwnWords)
{
	// The server carries only tarnwick.test, while the original names no.such.group. The follow-up
	// takes over that group, so the server refuses it.
	NewsServer server({"tarnwick.test"});
	ASSERT_TRUE(Runs(server));
	ConfigureNews(server);
	TarnwickWind* original = OpenFile("article.txt",
	                                  "From: Carol Reyes <carol@example.org>\nNewsgroups: no.such.group\n"
	                                  "Subject: Rivers\nMessage-ID: <2@example.org>\n\nWhich river is the longest?\n",
	                                  "text/x-news");
	ASSERT_NE(original, nullptr);
	TarnwickWind* followUp = SendReply(original, "The Nile.");
	ASSERT_NE(followUp, nullptr);
	ASSERT_TRUE(platform.Alerts().WaitForAlerts(1, 15000));
	std::vector<std::string> texts = AlertTexts();
	// The alert opens with the program's own sentence and an empty line, then passes on what inews
	// printed, the group's name included.
	EXPECT_EQ(texts[0].find("Couldn't post the news article.\n\n"), 0u) << texts[0];
	EXPECT_NE(texts[0].find("inews"), std::string::npos) << texts[0];
	EXPECT_NE(texts[0].find("no.such.group"), std::string::npos) << "inews's own words: " << texts[0];
	EXPECT_FALSE(IsSent(followUp));
	std::vector<fs::path> saved = NewsOutbox();
	ASSERT_EQ(saved.size(), 1u);
	EXPECT_EQ(followUp->Title(), saved[0].filename().string()) << "saved, and still open";
	EXPECT_TRUE(IsOpen(saved[0].filename().string()));
	std::string text = ReadWhole(saved[0].string());
	std::string kept = text;
	EXPECT_NE(kept.find("Newsgroups: no.such.group\n"), std::string::npos) << kept;
	EXPECT_NE(kept.find("The Nile."), std::string::npos) << kept;
	// The refused follow-up mustn't turn up in the group that the server does have.
	EXPECT_TRUE(server.Articles("tarnwick.test", 1, 300).empty());
	EXPECT_FALSE(fs::exists(folders.Folder().File("dead.article"))) << "refused, not kept aside as sent";
}
