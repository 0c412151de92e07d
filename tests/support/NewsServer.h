#pragma once

#include "ScriptServer.h"

#include <memory>
#include <string>
#include <vector>

// A real news server on loopback for one test: INN's innd with a
// configuration of its own (tests/support/news-server.py), serving the
// given newsgroups. Posting goes through inews, pointed at it by INNCONF;
// articles are read back over NNTP as any reader would.
class NewsServer {
public:
	explicit NewsServer(std::vector<std::string> groups);
	~NewsServer();
	NewsServer(const NewsServer&) = delete;
	NewsServer& operator=(const NewsServer&) = delete;

	// False (with the reason) when the server could not be started.
	bool Running(std::string* problem) const;
	int Port() const { return port; }
	// The inn.conf that names this server, for INNCONF.
	const std::string& ConfigFile() const { return configFile; }
	// The inews command line that posts to it, as mail.conf names it.
	std::string PostCommand() const;

	// The articles of a group, oldest first, as the server hands them to a
	// reader (line ends made "\n", dot-stuffing undone). Waits up to the
	// time limit for so many; an empty list when the group can't be read.
	std::vector<std::string> Articles(const std::string& group, size_t count, int milliseconds = 10000) const;

private:
	std::unique_ptr<ScriptServer> server;
	int port = 0;
	std::string configFile;
	std::string problem;
};
