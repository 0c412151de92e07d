#pragma once

#include "ScriptServer.h"
#include "TempFolder.h"

#include <memory>

#include <string>
#include <vector>

// A real SMTP server on loopback (tests/support/smtp-server.py, on
// python3-aiosmtpd) for one test, and msmtp set up to send to it. Every
// message it receives is kept; a recipient "reject@..." is refused.
class SmtpServer {
public:
	SmtpServer();
	~SmtpServer();
	SmtpServer(const SmtpServer&) = delete;
	SmtpServer& operator=(const SmtpServer&) = delete;

	// False (with the reason) when the server could not be started.
	bool Running(std::string* problem) const;
	int Port() const { return port; }
	// The msmtp command line that sends through this server, as mail.conf
	// names it.
	std::string SendCommand() const;

	struct Received {
		std::string envelopeFrom;
		std::vector<std::string> envelopeTo;
		std::string text;
	};
	// Waits up to the time limit for so many messages; what came.
	std::vector<Received> WaitForMessages(size_t count, int milliseconds = 10000) const;

private:
	TempFolder folder;
	std::unique_ptr<ScriptServer> server;
	int port = 0;
	std::string problem;
};
