#pragma once

#include <cstdio>

// "--replay SCRIPT [FILE...]": starts the editor on the headless window
// system with the files (or the intro window), plays the script's steps as
// a user would, printing the alerts, and ends the program. A script with a
// bad line is refused whole, before anything starts.
class ReplayCommand {
public:
	ReplayCommand(int argc, char** argv, FILE* out, FILE* err) : argc(argc), argv(argv), out(out), err(err) {}

	// 0 when the whole script was played, 1 when a step failed, 2 when the
	// script or the arguments were refused.
	int Run();

private:
	int argc;
	char** argv;
	FILE* out;
	FILE* err;
};
