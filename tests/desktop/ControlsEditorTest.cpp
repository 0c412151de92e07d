#include "ProgramEnvironment.h"
#include "Xvfb.h"
#include "tests/support/UserFolders.h"
#include "tests/support/ReadText.h"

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

}  // namespace

TEST(EditorControls, DraggingTheMarginHandleMovesTheMarginKeptInTheDocument)
{
	Xvfb xvfb;
	if (!xvfb.Running())
		GTEST_SKIP() << "Xvfb could not be started";
	ProgramEnvironment program;
	TempFolder& files = program.files;
	// A known frame and margins, so that the handle's place is known.
	files.Write("page.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:twk=\"urn:x-tarnwick:window\" "
	                          "twk:wind-left=\"40\" twk:wind-top=\"40\" twk:wind-width=\"400\" "
	                          "twk:wind-height=\"300\" twk:h-margin=\"60\" twk:v-margin=\"60\"><head><title>Page"
	                          "</title></head><body><p>A short page.</p></body></html>\n");
	std::string path = files.File("page.xhtml");

	pid_t pid = StartProgram({path});
	ASSERT_GT(pid, 0);
	std::string id = FindShownWindow("page.xhtml – Tarnwick", std::chrono::seconds(10));
	if (id.empty()) {
		kill(pid, SIGTERM);
		WaitForExit(pid, 5s);
		FAIL() << "the document's window did not appear";
	}
	// The handle ends level with the document area's bottom (view bottom
	// 300 less the margin), just left of the area: its shaft is at y 220.
	RunCommand("xdotool mousemove --window " + id + " 55 220 sleep 0.3 mousedown 1 sleep 0.3 mousemove --window " + id +
	           " 75 220 sleep 0.3 mousemove --window " + id + " 95 220 sleep 0.3 mouseup 1 sleep 0.3");
	RunCommand("xdotool windowfocus --sync " + id + " key --delay 60 ctrl+s ctrl+w");
	int status = WaitForExit(pid, 10s);
	if (status < 0)
		kill(pid, SIGKILL), WaitForExit(pid, 5s);
	EXPECT_EQ(status, 0) << "the program ends with its last window";

	std::string saved = ReadWhole(path);
	EXPECT_NE(saved.find("twk:h-margin=\"100\""), std::string::npos) << "dragged 40 pixels to the right:\n" << saved;
	EXPECT_NE(saved.find("twk:v-margin=\"60\""), std::string::npos) << saved;
}
