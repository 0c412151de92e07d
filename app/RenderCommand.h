#pragma once

#include <cstdio>

// "--render FILE --out PNG [--width W] [--height H] [--scroll Y]": lays
// the document out without a window, with the stylesheet of its root
// element, and writes the view as a PNG image (the whole document when no
// height is given).
class RenderCommand {
public:
	static constexpr int defaultWidth = 800;

	RenderCommand(int argc, char** argv, FILE* out, FILE* err) : argc(argc), argv(argv), out(out), err(err) {}

	// Returns the process exit status; 2 for arguments it cannot use.
	int Run();

private:
	int argc;
	char** argv;
	FILE* out;
	FILE* err;
};
