#include "SmtpServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

std::string ReadWhole(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

std::string ScriptPath()
{
	const char* source = getenv("TARNWICK_SOURCE_DIR");
	return std::string(source ? source : ".") + "/tests/support/smtp-server.py";
}

}  // namespace

SmtpServer::SmtpServer()
{
	const char* python = "/usr/bin/python3";
	if (access(python, X_OK) != 0) {
		problem = "no /usr/bin/python3";
		return;
	}
	int toServer[2], fromServer[2];
	if (pipe2(toServer, O_CLOEXEC) != 0 || pipe2(fromServer, O_CLOEXEC) != 0) {
		problem = "no pipes";
		return;
	}
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
	posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
	std::string script = ScriptPath();
	std::string where = folder.Path();
	char* argv[] = {const_cast<char*>(python), script.data(), where.data(), nullptr};
	pid_t child = 0;
	int spawned = posix_spawn(&child, python, &actions, nullptr, argv, environ);
	posix_spawn_file_actions_destroy(&actions);
	close(toServer[0]);
	close(fromServer[1]);
	input = toServer[1];
	if (spawned != 0) {
		close(fromServer[0]);
		problem = "couldn't start the SMTP server";
		return;
	}
	pid = child;
	// The port, once it listens; a server that cannot start says nothing.
	std::string line;
	auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
		pollfd wait = {fromServer[0], POLLIN, 0};
		if (poll(&wait, 1, 200) <= 0)
			continue;
		char buffer[64];
		ssize_t got = read(fromServer[0], buffer, sizeof(buffer));
		if (got <= 0)
			break;
		line.append(buffer, (size_t) got);
	}
	close(fromServer[0]);
	port = atoi(line.c_str());
	if (port <= 0)
		problem = "the SMTP server didn't start (is python3-aiosmtpd installed?)";
	std::ofstream(folder.File("msmtprc")) << "account default\nhost 127.0.0.1\nport " << port
	                                      << "\nauth off\ntls off\nfrom tarnwick-test@example.org\n"
	                                      << "timeout 20\n";
	chmod(folder.File("msmtprc").c_str(), 0600);
}

SmtpServer::~SmtpServer()
{
	if (input >= 0)
		close(input);
	if (pid > 0) {
		// It stops when its input closes; a stuck one is stopped for it.
		for (int i = 0; i < 100; ++i) {
			if (waitpid(pid, nullptr, WNOHANG) == pid)
				return;
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
		kill(pid, SIGKILL);
		waitpid(pid, nullptr, 0);
	}
}

bool SmtpServer::Running(std::string* why) const
{
	if (access("/usr/bin/msmtp", X_OK) != 0) {
		*why = "msmtp is not installed";
		return false;
	}
	*why = problem;
	return problem.empty();
}

std::string SmtpServer::SendCommand() const
{
	return "/usr/bin/msmtp -C \"" + folder.File("msmtprc") + "\" -t -oi";
}

std::vector<SmtpServer::Received> SmtpServer::WaitForMessages(size_t count, int milliseconds) const
{
	namespace fs = std::filesystem;
	auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
	std::vector<Received> messages;
	for (;;) {
		messages.clear();
		for (size_t n = 1;; ++n) {
			std::string base = folder.File(std::to_string(n));
			if (!fs::exists(base + ".eml"))
				break;
			Received message;
			std::stringstream envelope(ReadWhole(base + ".envelope"));
			std::getline(envelope, message.envelopeFrom);
			for (std::string to; std::getline(envelope, to);)
				message.envelopeTo.push_back(to);
			message.text = ReadWhole(base + ".eml");
			messages.push_back(message);
		}
		if (messages.size() >= count || std::chrono::steady_clock::now() > end)
			return messages;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
}
