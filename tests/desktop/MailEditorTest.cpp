/*
 * Drives one reply from an opened message to its delivery and judges it by the text the loopback
 * SMTP server received. The fixture owns the X server, the temporary folders and the program's
 * process. Settings and message are written before the program starts, and each window is looked
 * up by title before keys are sent to it.
 */
#include "ProgramEnvironment.h"
#include "Xvfb.h"
#include "tests/support/SmtpServer.h"
#include "tests/support/UserFolders.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

// The real program on a private X server: a received message named on the
// command line, Ctrl+R for the reply with the caret in its body, typing,
// and Ctrl+Return sending it through msmtp to an SMTP server on loopback.

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string WindowId(const std::string& title, int seconds = 20)
{
	return FindShownWindow(title, std::chrono::seconds(seconds));
}

class MailEditor : public ::testing::Test {
protected:
	MailEditor() { env.UseQuietDesktop(); }
	~MailEditor() override
	{
		// The zero limit asks once without waiting, and reaps a program that has already ended.
		// The check for a positive pid matters because kill with -1 would signal every process
		// this user may signal.
		if (pid > 0 && WaitForExit(pid, 0ms) < 0) {
			kill(pid, SIGKILL);
			WaitForExit(pid, 5s);
		}
	}

	Xvfb xvfb;
	ProgramEnvironment env;
	// Bound to members of env, so env must stay declared above them.
	UserFolders& folders = env.folders;
	TempFolder& files = env.files;
	pid_t pid = -1;
};

}  // namespace

TEST_F(MailEditor, RepliesToAMessageFromTheCommandLineAndSendsIt)
{
	if (!xvfb.Running())
		GTEST_SKIP() << "Xvfb could not be started";
	SmtpServer server;
	std::string problem;
	ASSERT_TRUE(server.Running(&problem)) << problem;
	fs::create_directories(folders.Folder().File(".config/tarnwick"));
	std::ofstream(folders.Folder().File(".config/tarnwick/mail.conf"))
		<< "[Account]\nName=Dave Brown\nAddress=dave@example.net\nSendCommand=" << server.SendCommand() << "\n";
	files.Write("lunch.eml", "From: Carol Reyes <carol@example.org>\nSubject: Lunch\n\nNoon at the river?\n");
	std::string path = files.File("lunch.eml");

	pid = StartProgram({path});
	ASSERT_GT(pid, 0);
	std::string id = WindowId("lunch.eml – Tarnwick");
	ASSERT_FALSE(id.empty()) << "the message's window did not appear";
	RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 ctrl+r");
	std::string reply = WindowId("Reply – Tarnwick");
	ASSERT_FALSE(reply.empty()) << "the reply's window did not appear";
	RunCommand("xdotool windowfocus --sync " + reply + " sleep 0.3 type --delay 40 'Fine, see you.'");
	RunCommand("xdotool key --delay 60 ctrl+Return");

	std::vector<SmtpServer::Received> mail = server.WaitForMessages(1, 20000);
	ASSERT_EQ(mail.size(), 1u);
	const std::string& text = mail[0].text;
	EXPECT_NE(text.find("To: carol@example.org\r\n"), std::string::npos) << text;
	EXPECT_NE(text.find("Subject: Re: Lunch\r\n"), std::string::npos) << text;
	// The typed words follow the quote and one empty line, which shows that the caret started
	// below the quoted text.
	EXPECT_NE(text.find("> Noon at the river?\r\n\r\nFine, see you.\r\n"), std::string::npos) << text;

	RunCommand("xdotool key --delay 60 ctrl+q");
	EXPECT_EQ(WaitForExit(pid, 20s), 0) << "the sent reply is saved: nothing asks";
	// Once a process is reaped its number may be reused, so the destructor must not signal it.
	pid = -1;
}
