#include "WindowPixels.h"
#include "Xvfb.h"
#include "tests/support/UserFolders.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Find in the real program on a private X server: Ctrl+F and a word typed
// with xdotool, the find field seen at the top of the view and the first
// match outlined, Return outlining the next one: each seen in a screenshot
// of the window (its pixels read back with xwd).

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The selection colour, translucent, over the page's white.
bool IsSelectionBlue(uint32_t rgb)
{
	return Blue(rgb) >= 220 && Red(rgb) <= 190 && Green(rgb) >= 170 && Green(rgb) <= 240;
}

int CountBlue(const WindowPixels& pixels, int left, int top, int right, int bottom)
{
	int count = 0;
	for (int y = std::max(top, 0); y <= std::min(bottom, pixels.height - 1); y++) {
		for (int x = std::max(left, 0); x <= std::min(right, pixels.width - 1); x++)
			count += IsSelectionBlue(pixels.At(x, y)) ? 1 : 0;
	}
	return count;
}

int ExitStatusOf(pid_t pid, std::chrono::milliseconds limit)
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

class FindOnTheDesktop : public testing::Test {
protected:
	void SetUp() override
	{
		if (!xvfb.Running())
			GTEST_SKIP() << "Xvfb could not be started";
		if (system("command -v xwd >/dev/null 2>&1") != 0)
			GTEST_SKIP() << "xwd is not installed";
		if (const char* sourceDir = getenv("TARNWICK_SOURCE_DIR"))
			folders.Set("TARNWICK_APP_DIRECTORY", sourceDir);
		folders.Set("DBUS_SESSION_BUS_ADDRESS", "");
		folders.Set("GDK_BACKEND", "x11");
		folders.Set("NO_AT_BRIDGE", "1");
		folders.Set("GSETTINGS_BACKEND", "memory");
		folders.Set("GTK_IM_MODULE", "gtk-im-context-simple");
		// What the desktop libraries keep until exit is not ours.
		files.Write("lsan.supp", "leak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\nleak:libglib-2.0.so\n"
		                         "leak:libgobject-2.0.so\nleak:libgio-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n"
		                         "leak:libharfbuzz.so\nleak:libfreetype.so\nleak:libdbus-1.so\nleak:libatk\n"
		                         "leak:libatspi.so\nleak:libX11.so\n");
		folders.Set("LSAN_OPTIONS", "suppressions=" + files.File("lsan.supp") + ":print_suppressions=0");
	}
	void TearDown() override
	{
		if (pid > 0) {
			kill(pid, SIGKILL);
			ExitStatusOf(pid, 5s);
		}
	}

	std::string Start(const std::string& path, const std::string& title)
	{
		const char* argv[] = {TARNWICK_PROGRAM, path.c_str(), nullptr};
		if (posix_spawn(&pid, TARNWICK_PROGRAM, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
			pid = -1;
			return std::string();
		}
		return FindShownWindow(title, std::chrono::seconds(15));
	}
	// Reads the window's pixels again until they are what the test waits
	// for, or the limit has passed.
	bool WaitForPixels(const std::string& id, const std::function<bool(const WindowPixels&)>& wanted)
	{
		auto end = std::chrono::steady_clock::now() + 15s;
		std::string image = files.File("window.xwd");
		do {
			RunCommand("xwd -silent -id " + id + " -out '" + image + "' 2>/dev/null");
			problem = pixels.Read(image);
			if (problem.empty() && wanted(pixels))
				return true;
			std::this_thread::sleep_for(200ms);
		} while (std::chrono::steady_clock::now() < end);
		return false;
	}

	Xvfb xvfb;
	UserFolders folders;
	TempFolder files;
	pid_t pid = -1;
	WindowPixels pixels;
	std::string problem;
};

}  // namespace

TEST_F(FindOnTheDesktop, CtrlFAndAWordTypedSelectTheFirstMatchAndReturnTheNext)
{
	// The window's frame and margins are the page's own: "word" stands at
	// view x 135 to 177 in each paragraph, the first on the line from y 100
	// to 119, the second further down.
	files.Write("page.xhtml",
	            "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:twk=\"urn:x-tarnwick:window\" twk:wind-left=\"40\" "
	            "twk:wind-top=\"40\" twk:wind-width=\"500\" twk:wind-height=\"320\" twk:h-margin=\"40\" "
	            "twk:v-margin=\"40\"><head><title>Page</title></head><body><p>Say word here.</p>"
	            "<p>Say word here.</p></body></html>\n");
	std::string path = files.File("page.xhtml");
	std::string id = Start(path, "page.xhtml – Tarnwick");
	ASSERT_FALSE(id.empty()) << "the document's window did not appear";
	RunCommand("xdotool windowfocus --sync " + id);

	// The field's outline at the top left of the view, above the text.
	auto field = [](const WindowPixels& p) { return CountBlue(p, 40, 4, 240, 45); };
	auto first = [](const WindowPixels& p) { return CountBlue(p, 130, 96, 182, 121); };
	auto second = [](const WindowPixels& p) { return CountBlue(p, 130, 124, 182, 200); };
	ASSERT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return field(p) == 0; })) << problem;

	RunCommand("xdotool key --delay 60 ctrl+f");
	ASSERT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return field(p) > 100; }))
		<< "Ctrl+F shows the find field " << problem;
	RunCommand("xdotool type --delay 60 word");
	EXPECT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return first(p) > 40 && second(p) == 0; }))
		<< "typing finds the first word " << problem;

	RunCommand("xdotool key --delay 60 Return");
	EXPECT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return second(p) > 40 && first(p) == 0; }))
		<< "Return goes to the next one " << problem;

	RunCommand("xdotool key --delay 60 Escape");
	EXPECT_TRUE(WaitForPixels(id, [&](const WindowPixels& p) { return field(p) == 0 && second(p) > 40; }))
		<< "Escape closes the field and leaves the match selected " << problem;

	RunCommand("xdotool key --delay 60 ctrl+w");
	int status = ExitStatusOf(pid, 15s);
	if (status >= 0)
		pid = -1;
	EXPECT_EQ(status, 0) << "the program ends with its last window";
}
