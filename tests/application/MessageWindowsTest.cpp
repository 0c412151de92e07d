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

std::string Attribute(const std::string& path, const std::string& name)
{
	char value[512];
	ssize_t length = getxattr(path.c_str(), ("user." + name).c_str(), value, sizeof(value));
	return length < 0 ? std::string("(none)") : std::string(value, (size_t) length);
}

class MessageWindowsTest : public AppFixture {
protected:
	void Configure(const std::string& command)
	{
		fs::create_directories(folders.Folder().File(".config/tarnwick"));
		std::ofstream(folders.Folder().File(".config/tarnwick/mail.conf"))
			<< "[Account]\nName=Dave Brown\nAddress=dave@example.net\nSendCommand=" << command << "\n";
	}
	// Posting through inews to the given server.
	void ConfigureNews(const NewsServer& server)
	{
		folders.Set("INNCONF", server.ConfigFile());
		fs::create_directories(folders.Folder().File(".config/tarnwick"));
		std::ofstream(folders.Folder().File(".config/tarnwick/mail.conf"))
			<< "[Account]\nName=Dave Brown\nAddress=dave@example.net\nPostCommand=" << server.PostCommand() << "\n";
	}
	// What the window's message source says, read on its own lock.
	bool IsSent(TarnwickWind* window)
	{
		window->Lock();
		bool sent = window->GetDirector()->GetDocSource()->IsSent();
		window->Unlock();
		return sent;
	}
	// The messages saved in the outgoing mail or news folder.
	static std::vector<fs::path> Outbox() { return FilesIn(Str(System::OutgoingMailDirectory())); }
	static std::vector<fs::path> NewsOutbox() { return FilesIn(Str(System::OutgoingNewsDirectory())); }
	static std::vector<fs::path> FilesIn(const std::string& folder)
	{
		std::vector<fs::path> saved;
		for (const auto& entry : fs::directory_iterator(folder))
			saved.push_back(entry.path());
		return saved;
	}
};

// The header of an article as a reader gets it; "(none)" when it has none.
std::string ArticleHeader(const std::string& article, const std::string& name)
{
	std::string headers = article.substr(0, article.find("\n\n") + 1);
	std::string start = name + ": ";
	for (size_t at = 0; at < headers.size();) {
		size_t end = headers.find('\n', at);
		if (headers.compare(at, start.size(), start) == 0)
			return headers.substr(at + start.size(), end - at - start.size());
		at = end + 1;
	}
	return "(none)";
}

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
	std::string problem;
	ASSERT_TRUE(server.Running(&problem)) << problem;
	Configure(server.SendCommand());
	files.Write("lunch.eml", received);
	System::SetFileMimeType(string_slice(files.File("lunch.eml").c_str()), "text/x-email");
	Start({files.File("lunch.eml")});
	TarnwickWind* message = WindowTitled("lunch.eml");
	ASSERT_NE(message, nullptr);
	Key(message, "r", Keys::commandModifier);
	TarnwickWind* reply = WindowTitled("Reply");
	ASSERT_NE(reply, nullptr);
	Type(reply, "Noon is fine.");
	Key(reply, "\n", Keys::commandModifier);
	ASSERT_TRUE(WaitFor([&] { return IsSent(reply); })) << testing::PrintToString(AlertTexts());

	std::vector<SmtpServer::Received> mail = server.WaitForMessages(1);
	ASSERT_EQ(mail.size(), 1u);
	EXPECT_EQ(mail[0].envelopeTo, (std::vector<std::string>{"carol@example.org"}));
	const std::string& text = mail[0].text;
	EXPECT_NE(text.find("From: \"Dave Brown\" <dave@example.net>\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("To: carol@example.org\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("Subject: Re: Lunch on Friday\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("\r\n\r\nCarol Reyes <carol@example.org> wrote:\r\n"
	                    "> Shall we meet at the new place by the river, the one with the long\r\n"
	                    "> tables and the garden, at noon?\r\n\r\nNoon is fine.\r\n"),
	          std::string::npos)
		<< text;
	EXPECT_EQ(text.find("Carol\r\n"), std::string::npos) << "the signature is left out";
	std::vector<fs::path> saved = Outbox();
	ASSERT_EQ(saved.size(), 1u);
	EXPECT_EQ(Attribute(saved[0].string(), "MAIL:status"), std::string("Sent", 5));
	EXPECT_EQ(reply->Title(), saved[0].filename().string());
	EXPECT_TRUE(AlertTexts().empty()) << testing::PrintToString(AlertTexts());
}

TEST_F(MessageWindowsTest, ANewMessageFromTheMenuCarriesUTF8)
{
	SmtpServer server;
	std::string problem;
	ASSERT_TRUE(server.Running(&problem)) << problem;
	Configure(server.SendCommand());
	files.Write("lunch.eml", received);
	System::SetFileMimeType(string_slice(files.File("lunch.eml").c_str()), "text/x-email");
	Start({files.File("lunch.eml")});
	TarnwickWind* message = WindowTitled("lunch.eml");
	ASSERT_NE(message, nullptr);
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
	EXPECT_NE(text.find("Subject: =?UTF-8?B?R3LDvMOfZSBhdXMgS8O2bG4=?=\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("Content-Type: text/plain; charset=UTF-8\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("To: zoe@example.org\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("\r\n\r\nSchöne Grüße, Dave\r\n"), std::string::npos) << text;
	EXPECT_EQ(Outbox()[0].filename().string().find("Grüße aus Köln "), 0u);
}

TEST_F(MessageWindowsTest, AFailedSendKeepsTheMessageAndItsWindowUnsent)
{
	files.Write("lunch.eml", received);
	System::SetFileMimeType(string_slice(files.File("lunch.eml").c_str()), "text/x-email");
	Start({files.File("lunch.eml")});
	TarnwickWind* message = WindowTitled("lunch.eml");
	ASSERT_NE(message, nullptr);
	Key(message, "r", Keys::commandModifier);
	TarnwickWind* reply = WindowTitled("Reply");
	ASSERT_NE(reply, nullptr);
	Type(reply, "Noon is fine.");
	Key(reply, "\n", Keys::commandModifier);
	ASSERT_TRUE(platform.Alerts().WaitForAlerts(1, 10000));
	std::vector<std::string> texts = AlertTexts();
	EXPECT_EQ(texts[0].find("You need to configure your email."), 0u) << texts[0];
	EXPECT_FALSE(IsSent(reply));
	std::vector<fs::path> saved = Outbox();
	ASSERT_EQ(saved.size(), 1u);
	EXPECT_EQ(reply->Title(), saved[0].filename().string()) << "saved, and still open";
	std::ifstream in(saved[0]);
	std::stringstream text;
	text << in.rdbuf();
	EXPECT_NE(text.str().find("Noon is fine."), std::string::npos);
}

TEST_F(MessageWindowsTest, TrashClosesTheWindowAndMovesTheFileToTheTrash)
{
	files.Write("lunch.eml", received);
	files.Write("other.xml", "<doc><p>keeps the program running</p></doc>");
	Start({files.File("lunch.eml"), files.File("other.xml")});
	TarnwickWind* message = WindowTitled("lunch.eml");
	ASSERT_NE(message, nullptr);
	Key(message, "d", Keys::commandModifier);
	ASSERT_TRUE(WaitFor([&] { return !IsOpen("lunch.eml"); }));
	EXPECT_FALSE(fs::exists(files.File("lunch.eml")));
	std::string trashed = folders.Folder().File(".local/share/Trash/files/lunch.eml");
	ASSERT_TRUE(fs::exists(trashed));
	std::ifstream in(trashed);
	std::stringstream text;
	text << in.rdbuf();
	EXPECT_EQ(text.str(), received);
	EXPECT_TRUE(AlertTexts().empty()) << testing::PrintToString(AlertTexts());
}

TEST_F(MessageWindowsTest, TheSpaceBarAtTheEndOfAReceivedMessageClosesIt)
{
	files.Write("lunch.eml", received);
	files.Write("other.xml", "<doc><p>keeps the program running</p></doc>");
	Start({files.File("lunch.eml"), files.File("other.xml")});
	TarnwickWind* message = WindowTitled("lunch.eml");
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
	files.Write("article.txt", "From: Carol Reyes <carol@example.org>\nNewsgroups: comp.misc\n"
	                           "Subject: Rivers\nMessage-ID: <2@example.org>\nReferences: <1@example.org>\n\n"
	                           "Which river is the longest?\n");
	System::SetFileMimeType(string_slice(files.File("article.txt").c_str()), "text/x-news");
	Start({files.File("article.txt")});
	TarnwickWind* article = WindowTitled("article.txt");
	ASSERT_NE(article, nullptr);
	Key(article, "r", Keys::commandModifier);
	TarnwickWind* followUp = WindowTitled("Reply");
	ASSERT_NE(followUp, nullptr);
	Type(followUp, "The Nile.");
	Key(followUp, "\n", Keys::commandModifier);
	ASSERT_TRUE(WaitFor([&] { return IsSent(followUp); })) << testing::PrintToString(AlertTexts());
	std::ifstream in(posted);
	std::stringstream text;
	text << in.rdbuf();
	EXPECT_NE(text.str().find("Newsgroups: comp.misc\n"), std::string::npos) << text.str();
	EXPECT_NE(text.str().find("Subject: Re: Rivers\n"), std::string::npos) << text.str();
	EXPECT_NE(text.str().find("References: <1@example.org> <2@example.org>\n"), std::string::npos) << text.str();
	EXPECT_NE(text.str().find("> Which river is the longest?\n\nThe Nile.\n"), std::string::npos) << text.str();
	std::vector<fs::path> saved;
	for (const auto& entry : fs::directory_iterator(Str(System::OutgoingNewsDirectory())))
		saved.push_back(entry.path());
	ASSERT_EQ(saved.size(), 1u);
	EXPECT_EQ(followUp->Title(), saved[0].filename().string());
}

TEST_F(MessageWindowsTest, ANewsArticleFromItsPrototypeIsPostedToARealNewsServer)
{
	NewsServer server({"tarnwick.test"});
	std::string problem;
	ASSERT_TRUE(server.Running(&problem)) << problem;
	ConfigureNews(server);
	files.Write("other.xml", "<doc><p>keeps the program running</p></doc>");
	Start({files.File("other.xml")});
	TarnwickWind* other = WindowTitled("other.xml");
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
	EXPECT_EQ(ArticleHeader(article, "References"), "(none)") << article;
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
	std::string problem;
	ASSERT_TRUE(server.Running(&problem)) << problem;
	ConfigureNews(server);
	files.Write("article.txt", "From: Carol Reyes <carol@example.org>\nNewsgroups: tarnwick.test\n"
	                           "Subject: Flüsse\nMessage-ID: <2@example.org>\nReferences: <1@example.org>\n\n"
	                           "Welcher Fluss ist der längste?\n");
	System::SetFileMimeType(string_slice(files.File("article.txt").c_str()), "text/x-news");
	Start({files.File("article.txt")});
	TarnwickWind* original = WindowTitled("article.txt");
	ASSERT_NE(original, nullptr);
	Key(original, "r", Keys::commandModifier);
	TarnwickWind* followUp = WindowTitled("Reply");
	ASSERT_NE(followUp, nullptr);
	Type(followUp, "Der Nil, knapp vor dem Amazonas.");
	Key(followUp, "\n", Keys::commandModifier);
	ASSERT_TRUE(WaitFor([&] { return IsSent(followUp); })) << testing::PrintToString(AlertTexts());

	std::vector<std::string> articles = server.Articles("tarnwick.test", 1);
	ASSERT_EQ(articles.size(), 1u);
	const std::string& article = articles[0];
	EXPECT_EQ(ArticleHeader(article, "Newsgroups"), "tarnwick.test") << article;
	EXPECT_EQ(ArticleHeader(article, "Subject"), "=?UTF-8?B?UmU6IEZsw7xzc2U=?=") << article;
	EXPECT_EQ(ArticleHeader(article, "From"), "\"Dave Brown\" <dave@example.net>") << article;
	EXPECT_EQ(ArticleHeader(article, "References"), "<1@example.org> <2@example.org>") << article;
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
	NewsServer server({"tarnwick.test"});
	std::string problem;
	ASSERT_TRUE(server.Running(&problem)) << problem;
	ConfigureNews(server);
	files.Write("article.txt", "From: Carol Reyes <carol@example.org>\nNewsgroups: no.such.group\n"
	                           "Subject: Rivers\nMessage-ID: <2@example.org>\n\nWhich river is the longest?\n");
	System::SetFileMimeType(string_slice(files.File("article.txt").c_str()), "text/x-news");
	Start({files.File("article.txt")});
	TarnwickWind* original = WindowTitled("article.txt");
	ASSERT_NE(original, nullptr);
	Key(original, "r", Keys::commandModifier);
	TarnwickWind* followUp = WindowTitled("Reply");
	ASSERT_NE(followUp, nullptr);
	Type(followUp, "The Nile.");
	Key(followUp, "\n", Keys::commandModifier);
	ASSERT_TRUE(platform.Alerts().WaitForAlerts(1, 15000));
	std::vector<std::string> texts = AlertTexts();
	EXPECT_EQ(texts[0].find("Couldn't post the news article.\n\n"), 0u) << texts[0];
	EXPECT_NE(texts[0].find("inews"), std::string::npos) << texts[0];
	EXPECT_NE(texts[0].find("no.such.group"), std::string::npos) << "inews's own words: " << texts[0];
	EXPECT_FALSE(IsSent(followUp));
	std::vector<fs::path> saved = NewsOutbox();
	ASSERT_EQ(saved.size(), 1u);
	EXPECT_EQ(followUp->Title(), saved[0].filename().string()) << "saved, and still open";
	EXPECT_TRUE(IsOpen(saved[0].filename().string()));
	std::ifstream in(saved[0]);
	std::stringstream text;
	text << in.rdbuf();
	std::string kept = text.str();
	EXPECT_NE(kept.find("Newsgroups: no.such.group\n"), std::string::npos) << kept;
	EXPECT_NE(kept.find("The Nile."), std::string::npos) << kept;
	EXPECT_TRUE(server.Articles("tarnwick.test", 1, 300).empty());
	EXPECT_FALSE(fs::exists(folders.Folder().File("dead.article"))) << "refused, not kept aside as sent";
}
