/*
 * Runs a news server through a script and reads articles back from it over NNTP on the loopback
 * address. The constructor ends with either a port and configuration file or a problem text, which
 * Running reports, so ask Running before using the port through PostCommand or Articles. Articles
 * polls, with a new connection for each try.
 */
#include "NewsServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace {

// One NNTP conversation with the server, a line at a time.
class Reader {
public:
	// Any failure leaves the descriptor at -1, which Open reports and the other methods check.
	explicit Reader(int port)
	{
		fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		if (fd < 0)
			return;
		// A silent server makes a read or write fail after ten seconds instead of hanging the
		// test.
		timeval limit = {10, 0};
		setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
		setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_port = htons((uint16_t) port);
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		if (connect(fd, (sockaddr*) &address, sizeof(address)) != 0) {
			close(fd);
			fd = -1;
		}
	}
	~Reader()
	{
		if (fd >= 0) {
			Send("QUIT");
			close(fd);
		}
	}
	bool Open() const { return fd >= 0; }
	bool Send(const std::string& command)
	{
		std::string line = command + "\r\n";
		return fd >= 0 && write(fd, line.data(), line.size()) == (ssize_t) line.size();
	}
	// The next line without its line end; false at the end or on a
	// timeout.
	bool Line(std::string* line)
	{
		for (;;) {
			// A read may bring part of a line or several. From "200 ok\r\n211 3" this hands out
			// "200 ok" and keeps "211 3" until the rest arrives.
			size_t end = buffered.find("\r\n");
			if (end != std::string::npos) {
				*line = buffered.substr(0, end);
				buffered.erase(0, end + 2);
				return true;
			}
			char chunk[4096];
			ssize_t got = fd >= 0 ? read(fd, chunk, sizeof(chunk)) : -1;
			if (got <= 0)
				return false;
			buffered.append(chunk, (size_t) got);
		}
	}
	// A multi-line answer's text, up to the line holding only ".".
	bool Text(std::string* text)
	{
		text->clear();
		for (std::string line; Line(&line);) {
			if (line == ".")
				return true;
			// The sender doubles a leading dot so that no text line looks like the end mark; "..x"
			// becomes ".x" again.
			if (line.size() > 1 && line[0] == '.')
				line.erase(0, 1);
			*text += line + "\n";
		}
		return false;
	}

private:
	int fd = -1;
	std::string buffered;
};

}  // namespace

NewsServer::NewsServer(std::vector<std::string> groups)
{
	if (access("/usr/lib/news/bin/innd", X_OK) != 0 || access("/usr/bin/inews", X_OK) != 0) {
		problem = "INN is not installed (packages inn2 and inn2-inews)";
		return;
	}
	server = std::make_unique<ScriptServer>("news-server.py", groups, std::chrono::seconds(40));
	// innd takes a while to stop.
	server->stopLimit = std::chrono::seconds(15);
	problem = server->Problem();
	if (!problem.empty())
		return;
	// The port and the configuration, once it answers; or why not.
	const std::string& line = server->FirstLine();
	std::istringstream words(line);
	words >> port >> configFile;
	// A line that isn't a port and a path is taken as the script's own account of what went wrong.
	if (port <= 0 || configFile.empty())
		problem = line.empty() ? std::string("the news server didn't start") : line;
}

NewsServer::~NewsServer() = default;

bool NewsServer::Running(std::string* why) const
{
	*why = problem;
	return problem.empty();
}

std::string NewsServer::PostCommand() const
{
	return "/usr/bin/inews -h -p " + std::to_string(port);
}

std::vector<std::string> NewsServer::Articles(const std::string& group, size_t count, int milliseconds) const
{
	auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
	for (;;) {
		// Starts empty on each try, so articles fetched earlier are not counted twice.
		std::vector<std::string> articles;
		Reader reader(port);
		std::string line;
		if (reader.Open() && reader.Line(&line) && line.compare(0, 3, "200") == 0 && reader.Send("GROUP " + group) &&
		    reader.Line(&line) && line.compare(0, 3, "211") == 0) {
			// From "211 3 1 4 name" come number 3, first 1 and last 4: the range may have gaps.
			std::istringstream answer(line.substr(3));
			long number = 0, first = 0, last = 0;
			answer >> number >> first >> last;
			for (long article = first; number > 0 && article <= last; ++article) {
				std::string text;
				if (!reader.Send("ARTICLE " + std::to_string(article)) || !reader.Line(&line))
					break;
				// A number without an article gets another code and is passed over; an article cut
				// short is dropped.
				if (line.compare(0, 3, "220") == 0 && reader.Text(&text))
					articles.push_back(text);
			}
		}
		// Checked after a try, so there is at least one; when time runs out the caller may get
		// fewer than it asked for.
		if (articles.size() >= count || std::chrono::steady_clock::now() > end)
			return articles;
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
	}
}
