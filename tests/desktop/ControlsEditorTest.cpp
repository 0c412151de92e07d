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

// The page's own controls in the real program: a margin handle dragged
// with the pointer on a private X server.

extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::string& path)
{
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// The process's exit status; -1 when it is still running after the limit.
int ExitStatus(pid_t pid, std::chrono::milliseconds limit)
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

TEST(EditorControls, DraggingTheMarginHandleMovesTheMarginKeptInTheDocument)
{
	Xvfb xvfb;
	if (!xvfb.Running())
		GTEST_SKIP() << "Xvfb could not be started";
	UserFolders folders;
	if (const char* sourceDir = getenv("TARNWICK_SOURCE_DIR"))
		folders.Set("TARNWICK_APP_DIRECTORY", sourceDir);
	folders.Set("DBUS_SESSION_BUS_ADDRESS", "");
	TempFolder files;
	// What the desktop libraries keep until exit is not ours.
	files.Write("lsan.supp", "leak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\nleak:libglib-2.0.so\n"
	                         "leak:libgobject-2.0.so\nleak:libgio-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n"
	                         "leak:libharfbuzz.so\nleak:libfreetype.so\nleak:libdbus-1.so\nleak:libatk\n"
	                         "leak:libatspi.so\nleak:libX11.so\n");
	folders.Set("LSAN_OPTIONS", "suppressions=" + files.File("lsan.supp") + ":print_suppressions=0");
	// A known frame and margins, so that the handle's place is known.
	files.Write("page.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:twk=\"urn:x-tarnwick:window\" "
	                          "twk:wind-left=\"40\" twk:wind-top=\"40\" twk:wind-width=\"400\" "
	                          "twk:wind-height=\"300\" twk:h-margin=\"60\" twk:v-margin=\"60\"><head><title>Page"
	                          "</title></head><body><p>A short page.</p></body></html>\n");
	std::string path = files.File("page.xhtml");

	const char* argv[] = {TARNWICK_PROGRAM, path.c_str(), nullptr};
	pid_t pid = -1;
	ASSERT_EQ(posix_spawn(&pid, TARNWICK_PROGRAM, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
	std::string id = RunCommand("timeout 10 xdotool search --sync --onlyvisible --name '^page.xhtml – Tarnwick$' | head -n 1");
	if (id.empty()) {
		kill(pid, SIGTERM);
		ExitStatus(pid, 5s);
		FAIL() << "the document's window did not appear";
	}
	id.pop_back();
	// The handle ends level with the document area's bottom (view bottom
	// 300 less the margin), just left of the area: its shaft is at y 220.
	RunCommand("xdotool mousemove --window " + id + " 55 220 sleep 0.3 mousedown 1 sleep 0.3 mousemove --window " +
	           id + " 75 220 sleep 0.3 mousemove --window " + id + " 95 220 sleep 0.3 mouseup 1 sleep 0.3");
	RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 ctrl+s ctrl+w");
	int status = ExitStatus(pid, 10s);
	if (status < 0)
		kill(pid, SIGKILL), ExitStatus(pid, 5s);
	EXPECT_EQ(status, 0) << "the program ends with its last window";

	std::string saved = ReadFile(path);
	EXPECT_NE(saved.find("twk:h-margin=\"100\""), std::string::npos) << "dragged 40 pixels to the right:\n" << saved;
	EXPECT_NE(saved.find("twk:v-margin=\"60\""), std::string::npos) << saved;
}
