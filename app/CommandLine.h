#pragma once

#include <cstdio>

// The program's command-line modes: checking and re-saving XML files, and
// converting plain-text messages to and from their trees.
class CommandLine {
public:
	CommandLine(int argc, char** argv, FILE* out, FILE* err) : argc(argc), argv(argv), out(out), err(err) {}

	// Returns the process exit status.
	int Run();

private:
	int Check(int first);
	int Resave(const char* in, const char* outPath);
	int MessageToXML(const char* in);
	int XMLToMessage(const char* in);
	int Eval(const char* expression);
	int Style(const char* root, const char* element, const char* property);
	int Usage();

	int argc;
	char** argv;
	FILE* out;
	FILE* err;
};
