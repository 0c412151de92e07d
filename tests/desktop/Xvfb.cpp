/*
 * Starts an X server as a child process, learns its display number over a pipe and points DISPLAY
 * at it, so that commands run later inherit it; the destructor ends the server. A failed start
 * leaves the display string empty. The window search polls through the shell.
 */
#include "Xvfb.h"

#include "tests/support/ReadText.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

Xvfb::Xvfb()
{
	int pipeEnds[2];
	if (pipe(pipeEnds) != 0)
		return;
	std::string fd = std::to_string(pipeEnds[1]);
	const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen",  "0",
	                      "1024x768x24", "-nolisten",  "tcp",      "-noreset", nullptr};
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
	posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
	int failed = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
	posix_spawn_file_actions_destroy(&actions);
	// With the parent's copy of the write end closed, a server that dies early gives end of file,
	// and read returns 0 instead of waiting.
	close(pipeEnds[1]);
	if (failed) {
		pid = -1;
		close(pipeEnds[0]);
		return;
	}
	// The server writes its display number once it accepts connections.
	std::string number;
	pollfd wait{pipeEnds[0], POLLIN, 0};
	char c;
	// The ten seconds apply to each byte, not to the whole number.
	while (poll(&wait, 1, 10000) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
		number += c;
	close(pipeEnds[0]);
	if (number.empty())
		return;
	display = ":" + number;
	setenv("DISPLAY", display.c_str(), 1);
}

Xvfb::~Xvfb()
{
	if (pid > 0) {
		kill(pid, SIGTERM);
		waitpid(pid, nullptr, 0);
	}
}

std::string RunCommand(const std::string& command)
{
	return CommandOutput(command);
}

std::string FindShownWindow(const std::string& title, std::chrono::milliseconds limit)
{
	// Not xdotool's own --sync: it gives up on the X error it meets when
	// another window goes away in the middle of its search.
	auto deadline = std::chrono::steady_clock::now() + limit;
	for (;;) {
		std::string id = RunCommand("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -n 1");
		while (!id.empty() && id.back() == '\n')
			id.pop_back();
		// The clock is checked after the search, so even a zero limit searches once.
		if (!id.empty() || std::chrono::steady_clock::now() > deadline)
			return id;
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
}
