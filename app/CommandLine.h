#pragma once

#include <cstdio>

// The program's command-line modes: checking and re-saving XML files.
class CommandLine {
public:
	CommandLine(int argc, char** argv, FILE* out, FILE* err) : argc(argc), argv(argv), out(out), err(err) {}

	// Returns the process exit status.
	int Run();

private:
	int Check(int first);
	int Resave(const char* in, const char* outPath);
	int Usage();

	int argc;
	char** argv;
	FILE* out;
	FILE* err;
};
