#pragma once

#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A user and group that exist nowhere, for files that belong to someone else.
constexpr uid_t otherUser = 4242;
constexpr gid_t otherGroup = 4242;

// Runs the function in a child process as otherUser (group otherGroup, also
// a member of the groups given) and returns the text it returned. Needs root:
// callers skip without it. A child that dies says so in the text.
inline std::string RunAsOtherUser(const std::function<std::string()>& function, std::vector<gid_t> groups = {})
{
	int channel[2];
	if (pipe(channel) != 0)
		return "<no pipe>";
	pid_t child = fork();
	if (child < 0)
		return "<no fork>";
	if (child == 0) {
		close(channel[0]);
		std::string result = "<could not become the other user>";
		if (setgroups(groups.size(), groups.data()) == 0 && setgid(otherGroup) == 0 && setuid(otherUser) == 0)
			result = function();
		for (size_t done = 0; done < result.size();) {
			ssize_t written = write(channel[1], result.data() + done, result.size() - done);
			if (written <= 0)
				break;
			done += (size_t) written;
		}
		_exit(0);
	}
	close(channel[1]);
	std::string result;
	char chunk[256];
	for (ssize_t got; (got = read(channel[0], chunk, sizeof chunk)) > 0;)
		result.append(chunk, (size_t) got);
	close(channel[0]);
	int status = 0;
	waitpid(child, &status, 0);
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
		result += "<the child died: " + std::to_string(status) + ">";
	return result;
}
