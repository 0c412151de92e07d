/*
 * Prepares the surroundings of a started program, spawns it and collects its exit status. The
 * environment must be set up before StartProgram, since the child receives the variables as they
 * stand at the spawn. WaitForExit both polls and reaps, and the fixture's destructor uses it to
 * tell a running program from an ended one.
 */
#include "ProgramEnvironment.h"

#include "tests/support/Polling.h"

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

ProgramEnvironment::ProgramEnvironment()
{
	if (const char* sourceDir = getenv("TARNWICK_SOURCE_DIR"))
		folders.Set("TARNWICK_APP_DIRECTORY", sourceDir);
	folders.Set("DBUS_SESSION_BUS_ADDRESS", "");
	files.Write("lsan.supp", "leak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\nleak:libglib-2.0.so\n"
	                         "leak:libgobject-2.0.so\nleak:libgio-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n"
	                         "leak:libharfbuzz.so\nleak:libfreetype.so\nleak:libdbus-1.so\nleak:libatk\n"
	                         "leak:libatspi.so\nleak:libX11.so\n");
	folders.Set("LSAN_OPTIONS", "suppressions=" + files.File("lsan.supp") + ":print_suppressions=0");
}

void ProgramEnvironment::UseQuietDesktop()
{
	folders.Set("GDK_BACKEND", "x11");
	folders.Set("NO_AT_BRIDGE", "1");
	folders.Set("GSETTINGS_BACKEND", "memory");
	folders.Set("GTK_IM_MODULE", "gtk-im-context-simple");
	// Spelling's personal word lists, away from the user's.
	folders.Set("ENCHANT_CONFIG_DIR", folders.Home() + "/.config/enchant");
}

int WaitForExit(pid_t pid, std::chrono::milliseconds limit)
{
	auto end = std::chrono::steady_clock::now() + limit;
	for (;;) {
		int status = 0;
		// An exit code of 3 is answered as 3, a death by SIGKILL (9) as 137. A successful wait
		// reaps the process, so its status can be had only once.
		if (waitpid(pid, &status, WNOHANG) == pid)
			return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
		// Tested after the wait call, so a limit of zero still checks once.
		if (std::chrono::steady_clock::now() >= end)
			return -1;
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
}

pid_t StartProgram(const std::vector<std::string>& paths, const std::string& folder)
{
	std::vector<const char*> argv{TARNWICK_PROGRAM};
	for (const std::string& path : paths)
		argv.push_back(path.c_str());
	// posix_spawn needs the closing null; the pointers before it borrow from paths.
	argv.push_back(nullptr);
	pid_t pid = -1;
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	// Changes the folder in the child alone; the test keeps its own.
	if (!folder.empty())
		posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
	int failed = posix_spawn(&pid, TARNWICK_PROGRAM, &actions, nullptr, const_cast<char**>(argv.data()), environ);
	posix_spawn_file_actions_destroy(&actions);
	return failed ? -1 : pid;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
	return PollUntil(condition, limit, std::chrono::milliseconds(50));
}

ProgramTest::~ProgramTest()
{
	if (pid > 0 && WaitForExit(pid, std::chrono::milliseconds(0)) < 0) {
		kill(pid, SIGKILL);
		WaitForExit(pid, std::chrono::seconds(5));
	}
}
