#include "Xvfb.h"
#include "tests/support/UserFolders.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The real program on a private X server, driven by xdotool as a user
// would: it opens a document, saves it with the window's frame, and ends
// with its last window.

extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string ReadWhole(const std::string& path)
{
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// Waits for the process to end; -1 when it is still running after the limit.
int WaitForExit(pid_t pid, std::chrono::milliseconds limit)
{
	auto end = std::chrono::steady_clock::now() + limit;
	while (std::chrono::steady_clock::now() < end) {
		int status = 0;
		if (waitpid(pid, &status, WNOHANG) == pid)
			return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
		std::this_thread::sleep_for(50ms);
	}
	return -1;
}

}  // namespace

TEST(Editor, SavesTheWindowFrameIntoTheDocumentAndEndsWithItsLastWindow)
{
	Xvfb xvfb;
	if (!xvfb.Running())
		GTEST_SKIP() << "Xvfb could not be started";
	UserFolders folders;
	if (const char* sourceDir = getenv("TARNWICK_SOURCE_DIR"))
		folders.Set("TARNWICK_APP_DIRECTORY", sourceDir);
	// No session bus: the program runs as its own single instance.
	folders.Set("DBUS_SESSION_BUS_ADDRESS", "");
	TempFolder files;
	// Built with the sanitizers, the program would report what the desktop
	// libraries keep until exit; those are not ours.
	files.Write("lsan.supp", "leak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\nleak:libglib-2.0.so\n"
	                         "leak:libgobject-2.0.so\nleak:libgio-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n"
	                         "leak:libharfbuzz.so\nleak:libfreetype.so\nleak:libdbus-1.so\nleak:libatk\n"
	                         "leak:libatspi.so\nleak:libX11.so\n");
	folders.Set("LSAN_OPTIONS", "suppressions=" + files.File("lsan.supp") + ":print_suppressions=0");
	std::string body;
	for (int i = 0; i < 40; i++)
		body += "<p>Paragraph " + std::to_string(i) + " of a page long enough to scroll.</p>\n";
	files.Write("page.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Page</title></head><body>\n" +
	                              body + "</body></html>\n");
	std::string path = files.File("page.xhtml");

	const char* argv[] = {TARNWICK_PROGRAM, path.c_str(), nullptr};
	pid_t pid = -1;
	ASSERT_EQ(posix_spawn(&pid, TARNWICK_PROGRAM, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
	std::string id = RunCommand("timeout 10 xdotool search --sync --onlyvisible --name '^page.xhtml$' | head -n 1");
	if (id.empty()) {
		kill(pid, SIGTERM);
		WaitForExit(pid, 5s);
		FAIL() << "the document's window did not appear";
	}
	id.pop_back();
	RunCommand("xdotool windowmove --sync " + id + " 130 90");
	RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 Next Next Home");
	RunCommand("xdotool key --delay 60 ctrl+s ctrl+w");
	int status = WaitForExit(pid, 10s);
	if (status < 0)
		kill(pid, SIGKILL), WaitForExit(pid, 5s);
	EXPECT_EQ(status, 0) << "the program ends with its last window";

	std::string saved = ReadWhole(path);
	EXPECT_NE(saved.find("xmlns:twk=\"urn:x-tarnwick:window\""), std::string::npos) << saved;
	EXPECT_NE(saved.find("twk:wind-left=\"130\""), std::string::npos) << saved;
	EXPECT_NE(saved.find("twk:wind-top=\"90\""), std::string::npos) << saved;
	EXPECT_NE(saved.find("twk:wind-width=\""), std::string::npos) << saved;
	EXPECT_NE(saved.find("twk:h-margin=\"60\""), std::string::npos) << saved;
	EXPECT_NE(saved.find("<p>Paragraph 39 of a page long enough to scroll.</p>"), std::string::npos) << saved;
}

TEST(Editor, TheMenuControlShowsTheMenuAndAClickOnAnItemRunsIt)
{
	Xvfb xvfb;
	if (!xvfb.Running())
		GTEST_SKIP() << "Xvfb could not be started";
	UserFolders folders;
	if (const char* sourceDir = getenv("TARNWICK_SOURCE_DIR"))
		folders.Set("TARNWICK_APP_DIRECTORY", sourceDir);
	folders.Set("DBUS_SESSION_BUS_ADDRESS", "");
	TempFolder files;
	files.Write("lsan.supp", "leak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\nleak:libglib-2.0.so\n"
	                         "leak:libgobject-2.0.so\nleak:libgio-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n"
	                         "leak:libharfbuzz.so\nleak:libfreetype.so\nleak:libdbus-1.so\nleak:libatk\n"
	                         "leak:libatspi.so\nleak:libX11.so\n");
	folders.Set("LSAN_OPTIONS", "suppressions=" + files.File("lsan.supp") + ":print_suppressions=0");
	files.Write("page.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Page</title></head>"
	                          "<body><p>A short page.</p></body></html>\n");
	std::string path = files.File("page.xhtml");

	const char* argv[] = {TARNWICK_PROGRAM, path.c_str(), nullptr};
	pid_t pid = -1;
	ASSERT_EQ(posix_spawn(&pid, TARNWICK_PROGRAM, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
	std::string id = RunCommand("timeout 10 xdotool search --sync --onlyvisible --name '^page.xhtml$' | head -n 1");
	if (id.empty()) {
		kill(pid, SIGTERM);
		WaitForExit(pid, 5s);
		FAIL() << "the document's window did not appear";
	}
	id.pop_back();
	std::string geometry = RunCommand("xdotool getwindowgeometry --shell " + id);
	size_t at = geometry.find("WIDTH=");
	ASSERT_NE(at, std::string::npos) << geometry;
	int width = std::atoi(geometry.c_str() + at + 6);

	// The menu control is a ring 10 px in from the right edge and 30 down.
	// The menu hangs from its bottom and opens to the left; its first item,
	// "New document", spans the menu's width just inside the balloon's top.
	std::string control = std::to_string(width - 16) + " 36";
	std::string firstItem = std::to_string(width - 36) + " 70";
	RunCommand("xdotool mousemove --window " + id + " " + control + " sleep 0.3 click 1 sleep 0.5");
	RunCommand("xdotool mousemove --window " + id + " " + firstItem + " sleep 0.3 click 1");
	std::string created = RunCommand("timeout 10 xdotool search --sync --onlyvisible --name '^New Document$' | head -n 1");
	EXPECT_FALSE(created.empty()) << "the item opened a new document";

	if (!created.empty()) {
		created.pop_back();
		RunCommand("xdotool windowfocus --sync " + created + " key ctrl+w");
	}
	RunCommand("xdotool windowfocus --sync " + id + " key ctrl+w");
	int status = WaitForExit(pid, 10s);
	if (status < 0)
		kill(pid, SIGKILL), WaitForExit(pid, 5s);
	EXPECT_EQ(status, 0) << "the program ends with its last window";
}
