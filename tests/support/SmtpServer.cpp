/*
 * Runs the SMTP script on a temporary folder, writes an msmtp configuration with the port the
 * script printed, and reads received messages back from files in that folder. The folder is the
 * only channel for messages, so waiting for them means looking there again and again.
 */
#include "SmtpServer.h"

#include "ReadText.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

SmtpServer::SmtpServer()
{
	server = std::make_unique<ScriptServer>("smtp-server.py", std::vector<std::string>{folder.Path()},
	                                        std::chrono::seconds(20));
	problem = server->Problem();
	if (!problem.empty())
		return;
	// The port, once it listens; a server that cannot start says nothing.
	port = atoi(server->FirstLine().c_str());
	// atoi gives 0 for an empty line or one that is no number, so a silent script ends up here
	// too.
	if (port <= 0)
		problem = "the SMTP server didn't start (is python3-aiosmtpd installed?)";
	std::ofstream(folder.File("msmtprc"))
		<< "account default\nhost 127.0.0.1\nport " << port << "\nauth off\ntls off\nfrom tarnwick-test@example.org\n"
		<< "timeout 20\n";
	chmod(folder.File("msmtprc").c_str(), 0600);
}

// Members go in reverse order: the script is stopped before its folder is removed.
SmtpServer::~SmtpServer() = default;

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
		// Each pass reads everything anew, so no message is listed twice. Numbering starts at 1
		// and the first missing file ends the list: with 1.eml and 3.eml there, only message 1 is
		// returned.
		messages.clear();
		for (size_t n = 1;; ++n) {
			std::string base = folder.File(std::to_string(n));
			if (!fs::exists(base + ".eml"))
				break;
			Received message;
			std::stringstream envelope(ReadWhole(base + ".envelope"));
			// The first line is the sender, each further line one recipient.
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
