#pragma once

#include <cstdio>

// "--pdf FILE --out PDF [--paper a4|letter]": prints the document as a PDF
// file, headless, as its window would print it; the paper is the locale's
// unless given.
class PdfCommand {
public:
	PdfCommand(int argc, char** argv, FILE* out, FILE* err) : argc(argc), argv(argv), out(out), err(err) {}

	// Returns the process exit status; 2 for arguments it cannot use.
	int Run();

private:
	int argc;
	char** argv;
	FILE* out;
	FILE* err;
};
