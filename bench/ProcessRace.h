#pragma once

#include "Contender.h"

#include <string>
#include <vector>

// Races the parsers each in a process of its own, started afresh for every
// input, so that a first parse meets a heap no other parser has used (as
// when a user opens a file) and no parser pays for the memory another one
// freed. The child is this benchmark again, started with --child.
class ProcessRace {
public:
	struct Result {
		bool ok = false;
		double firstSeconds = 0;  // the first parse of the process
		double warmSeconds = 0;   // the median of the warm passes of parse and free
		double heldBytes = 0;     // what holding the tree costs, the input included where the tree borrows it
	};

	ProcessRace(std::string self, int warmRuns) : self(std::move(self)), warmRuns(warmRuns) {}

	// Parses every file with every contender, each pair in a new process,
	// and prints the table.
	void Run(const std::vector<std::string>& files, const std::vector<Contender>& contenders) const;

	// The child's side: measures one parser on one file and prints the
	// result as one line on standard output. Returns the exit status.
	static int Child(const Contender& contender, const std::string& file, int warmRuns);

private:
	Result Measure(const std::string& parser, const std::string& file) const;

	std::string self;
	int warmRuns;
};
