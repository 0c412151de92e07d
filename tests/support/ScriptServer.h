#pragma once

#include <chrono>
#include <string>
#include <vector>

// A server for one test run by a python script of tests/support/: started
// with its arguments, its standard input kept open while it should run
// (closing it tells the script to stop its server and end), and the first
// line it prints read as its answer (a port, a configuration).
class ScriptServer {
public:
	// Starts tests/support/SCRIPT with the arguments; waits up to the limit
	// for its first line. What kept it from starting is in Problem().
	ScriptServer(const std::string& script, const std::vector<std::string>& arguments, std::chrono::milliseconds limit);
	// Closes its input and waits up to stopLimit for it to end, then kills it.
	~ScriptServer();
	ScriptServer(const ScriptServer&) = delete;
	ScriptServer& operator=(const ScriptServer&) = delete;

	const std::string& FirstLine() const { return firstLine; }
	const std::string& Problem() const { return problem; }
	std::chrono::milliseconds stopLimit = std::chrono::seconds(5);

private:
	int pid = -1;
	int input = -1;
	std::string firstLine;
	std::string problem;
};
