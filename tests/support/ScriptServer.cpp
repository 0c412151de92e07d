/*
 * Starts a Python script with its standard input and output on pipes, waits for the first line it
 * prints, and later stops it by closing the input. A failed start leaves its reason in problem; a
 * script that ends early or stays silent only leaves firstLine without a newline.
 */
#include "ScriptServer.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

ScriptServer::ScriptServer(const std::string& script, const std::vector<std::string>& arguments,
                           std::chrono::milliseconds limit)
{
	const char* python = "/usr/bin/python3";
	if (access(python, X_OK) != 0) {
		problem = "no /usr/bin/python3";
		return;
	}
	// Both pipes are close-on-exec: if the child kept a copy of the write end of its own input,
	// closing ours would never show it an end of file. The copies made as descriptors 0 and 1 stay
	// open.
	int toServer[2], fromServer[2];
	if (pipe2(toServer, O_CLOEXEC) != 0) {
		problem = "no pipes";
		return;
	}
	if (pipe2(fromServer, O_CLOEXEC) != 0) {
		close(toServer[0]);
		close(toServer[1]);
		problem = "no pipes";
		return;
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
	posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
	const char* source = getenv("TARNWICK_SOURCE_DIR");
	std::string path = std::string(source ? source : ".") + "/tests/support/" + script;
	std::vector<std::string> words = arguments;
	std::vector<char*> argv = {const_cast<char*>(python), path.data()};
	for (std::string& word : words)
		argv.push_back(word.data());
	argv.push_back(nullptr);
	pid_t child = 0;
	int spawned = posix_spawn(&child, python, &actions, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	close(toServer[0]);
	close(fromServer[1]);
	// Kept even when the spawn failed, for the destructor to close; pid then stays -1 and nothing
	// is waited for.
	input = toServer[1];
	if (spawned != 0) {
		close(fromServer[0]);
		problem = "couldn't start " + script;
		return;
	}
	pid = child;
	auto end = std::chrono::steady_clock::now() + limit;
	while (firstLine.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
		// Waits in slices of 200 ms, so that the time limit is checked while the script is silent.
		pollfd wait = {fromServer[0], POLLIN, 0};
		if (poll(&wait, 1, 200) <= 0)
			continue;
		char buffer[512];
		ssize_t got = read(fromServer[0], buffer, sizeof(buffer));
		if (got <= 0)
			break;
		firstLine.append(buffer, (size_t) got);
	}
	close(fromServer[0]);
}

ScriptServer::~ScriptServer()
{
	if (input >= 0)
		close(input);
	if (pid <= 0)
		return;
	// It stops its server when its input closes; a stuck one is stopped for it.
	auto end = std::chrono::steady_clock::now() + stopLimit;
	while (std::chrono::steady_clock::now() < end) {
		if (waitpid(pid, nullptr, WNOHANG) == pid)
			return;
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
	kill(pid, SIGKILL);
	waitpid(pid, nullptr, 0);
}
