/*
 * Starts a program with the caller's text as its standard input and gathers what it prints, so
 * that a failure can be told in the program's own words. Run finds the program, spawns it on two
 * pipes, and feeds and drains them in one poll loop until both are closed or the time is up. It
 * then waits for the child and turns its exit status into the result and the error text. A
 * descriptor of -1 means "closed" throughout, and the loop's condition rests on that.
 */
#include "TransportCommand.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

[[maybe_unused]] static constexpr bool useAssertions = true;

extern char** environ;

namespace {

// Setting -1 makes a second call harmless, so Run can close both ends again after the loop
// whatever happened in it.
void CloseIfOpen(int& fd)
{
	if (fd >= 0)
		close(fd);
	fd = -1;
}

std::string Trimmed(const std::string& text)
{
	size_t end = text.find_last_not_of(" \t\r\n");
	return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The program a command names: a path as it is, else the first match on
// PATH, then in the folders that hold sendmail on every system (a user's
// PATH often leaves out the system folders).
std::string ProgramPath(const std::string& name)
{
	if (name.find('/') != std::string::npos)
		return name;
	const char* path = getenv("PATH");
	std::string folders = std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin:/usr/lib";
	size_t start = 0;
	// The last folder has no colon after it: for "/a:/b" start goes 0, 3, then 6, which is past
	// the size of 5 and ends the loop.
	while (start <= folders.size()) {
		size_t colon = folders.find(':', start);
		if (colon == std::string::npos)
			colon = folders.size();
		std::string folder = folders.substr(start, colon - start);
		// An empty PATH entry, which a shell takes as the current folder, is skipped.
		if (!folder.empty()) {
			std::string candidate = folder + "/" + name;
			if (access(candidate.c_str(), X_OK) == 0)
				return candidate;
		}
		start = colon + 1;
	}
	return std::string();
}

}  // namespace

TransportCommand::TransportCommand(std::vector<std::string> argv) : argv(std::move(argv))
{
}

bool TransportCommand::Run(const std::string& input)
{
	errorText.clear();
	if (argv.empty()) {
		errorText = "No command is configured.";
		return false;
	}
	std::string program = ProgramPath(argv[0]);
	if (program.empty()) {
		errorText = "Couldn't find the program " + argv[0] + ".";
		return false;
	}
	int toChild[2], fromChild[2];
	// Close-on-exec keeps these descriptors out of the child, which gets only the copies made by
	// dup2. If it inherited the write end of its own input, it would never see the end of the
	// text.
	if (pipe2(toChild, O_CLOEXEC) != 0) {
		errorText = std::string("Couldn't start ") + argv[0] + ": " + strerror(errno) + ".";
		return false;
	}
	if (pipe2(fromChild, O_CLOEXEC) != 0) {
		errorText = std::string("Couldn't start ") + argv[0] + ": " + strerror(errno) + ".";
		close(toChild[0]);
		close(toChild[1]);
		return false;
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
	posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
	posix_spawn_file_actions_adddup2(&actions, fromChild[1], 2);
	// The pointers lead into argv's own strings, so argv must stay unchanged until the spawn is
	// done; the list has to end with a null.
	std::vector<char*> args;
	for (std::string& word : argv)
		args.push_back(word.data());
	args.push_back(nullptr);
	pid_t pid = 0;
	int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	// The child's ends must be closed here too: while this process held the output's write end,
	// read would never report the end.
	close(toChild[0]);
	close(fromChild[1]);
	int writeEnd = toChild[1], readEnd = fromChild[0];
	if (spawned != 0) {
		CloseIfOpen(writeEnd);
		CloseIfOpen(readEnd);
		errorText = "Couldn't start " + argv[0] + ": " + strerror(spawned) + ".";
		return false;
	}
	// POLLOUT promises only some room. A blocking write of a long message could stall here while
	// the child, its output pipe full, waits to be read.
	fcntl(writeEnd, F_SETFL, O_NONBLOCK);
	// A transport that stops reading must not make the program die of
	// SIGPIPE: the failed write is enough.
	signal(SIGPIPE, SIG_IGN);

	std::string output;
	size_t written = 0;
	if (input.empty())
		CloseIfOpen(writeEnd);
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
	bool timedOut = false;
	while (readEnd >= 0 || writeEnd >= 0) {
		auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
		if (left.count() <= 0) {
			timedOut = true;
			break;
		}
		pollfd fds[2];
		int count = 0;
		if (readEnd >= 0)
			fds[count++] = {readEnd, POLLIN, 0};
		if (writeEnd >= 0)
			fds[count++] = {writeEnd, POLLOUT, 0};
		int ready = poll(fds, (nfds_t) count, (int) std::min<long long>(left.count(), 1000));
		if (ready < 0 && errno != EINTR)
			break;
		for (int i = 0; i < count && ready > 0; ++i) {
			if (fds[i].fd == readEnd && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
				char buffer[4096];
				ssize_t got = read(readEnd, buffer, sizeof(buffer));
				if (got > 0)
					output.append(buffer, (size_t) got);
				else if (got == 0 || errno != EINTR)
					CloseIfOpen(readEnd);
			}
			else if (fds[i].fd == writeEnd && (fds[i].revents & (POLLOUT | POLLHUP | POLLERR))) {
				ssize_t put = write(writeEnd, input.data() + written, input.size() - written);
				if (put > 0)
					written += (size_t) put;
				// Closing after the last byte is what tells the child that the message is
				// complete. A full pipe or an interrupted call only means another round.
				if ((put < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
					CloseIfOpen(writeEnd);
			}
		}
	}
	CloseIfOpen(writeEnd);
	CloseIfOpen(readEnd);
	if (timedOut)
		kill(pid, SIGKILL);
	int status = 0;
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
	}
	if (timedOut) {
		errorText = argv[0] + " took longer than " + std::to_string(timeLimitSeconds) + " seconds and was stopped.";
		return false;
	}
	if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
		return true;
	std::string said = Trimmed(output);
	// 127 is also the status a spawned child gives when the exec itself fails, so with no output
	// it is told as a failure to run.
	if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && said.empty())
		errorText = argv[0] + " couldn't be run.";
	else if (WIFEXITED(status))
		errorText = argv[0] + " failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
	else
		errorText = argv[0] + " was stopped by signal " + std::to_string(WTERMSIG(status));
	if (!said.empty())
		errorText += ":\n\n" + said;
	else if (errorText.back() != '.')
		errorText += ".";
	return false;
}
