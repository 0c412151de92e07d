#pragma once

#include "Xvfb.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UserFolders.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/types.h>
#include <vector>

// What the built program is started with in one test: the user's folders
// in a temporary one, its data from the source tree, no session bus (it
// runs as its own single instance), and the leaks the desktop libraries
// keep until exit left out of a sanitizer build's report.
class ProgramEnvironment {
public:
	ProgramEnvironment();
	// The desktop libraries told to stay quiet and predictable: X11, no
	// accessibility bridge, settings in memory, the simple input method.
	void UseQuietDesktop();

	UserFolders folders;
	TempFolder files;
};

// Starts the built program on the files given, in the folder given (this
// one's when empty); answers its process, or -1.
pid_t StartProgram(const std::vector<std::string>& paths, const std::string& folder = "");

// Waits for the process to end and answers its exit status (128 and the
// signal for one killed); -1 when it still runs after the limit.
int WaitForExit(pid_t pid, std::chrono::milliseconds limit);

// Polls until the condition holds; false when the limit passed first.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);

// The program on a private X server for one test, killed with the test
// when it is still running.
class ProgramTest : public ::testing::Test {
protected:
	~ProgramTest() override;

	// Starts the program on the files; false when it could not start.
	bool StartOn(const std::vector<std::string>& paths, const std::string& folder = "")
	{
		pid = StartProgram(paths, folder);
		return pid > 0;
	}
	// The exit status once the program has ended, -1 while it runs on.
	int Ended(std::chrono::milliseconds limit)
	{
		int status = WaitForExit(pid, limit);
		if (status >= 0)
			pid = -1;
		return status;
	}

	Xvfb xvfb;
	ProgramEnvironment program;
	UserFolders& folders = program.folders;
	TempFolder& files = program.files;
	pid_t pid = -1;
};
