#pragma once

#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// What one run of the program's command line printed, and its exit status.
struct CommandLineRun {
	int status;
	std::string out;
	std::string err;
};

// Runs the command line on the arguments (the program's name goes first),
// catching both outputs.
inline CommandLineRun RunCommandLine(std::vector<std::string> arguments)
{
	arguments.insert(arguments.begin(), "tarnwick");
	std::vector<char*> argv;
	for (std::string& argument : arguments)
		argv.push_back(argument.data());
	argv.push_back(nullptr);
	char *outText = nullptr, *errText = nullptr;
	size_t outLength = 0, errLength = 0;
	FILE* out = open_memstream(&outText, &outLength);
	FILE* err = open_memstream(&errText, &errLength);
	int status = CommandLine((int) arguments.size(), argv.data(), out, err).Run();
	fclose(out);
	fclose(err);
	CommandLineRun run{status, std::string(outText, outLength), std::string(errText, errLength)};
	free(outText);
	free(errText);
	return run;
}
